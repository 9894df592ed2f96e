#pragma once

#include <utility>

#include "platform/foundation/RunLoop.h"

namespace platform::ui {

// View state belongs to the main thread: a change made on another thread is posted to the main queue and
// lands there, in order, instead of racing the tree's update.
template <class F>
void onMainQueue(F&& change) {
  auto& main = platform::foundation::RunLoop::main();
  if (main.isLoopThread())
    change();
  else
    main.post(std::forward<F>(change));
}

}  // namespace platform::ui
