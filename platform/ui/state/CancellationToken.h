#pragma once

#include <atomic>
#include <memory>

namespace platform::ui {

// Given to a view's task; cancelled when the view disappears (or its task id changes). Copies share one flag.
class CancellationToken {
public:
  bool isCancelled() const { return flag_->load(); }
  void cancel() const { flag_->store(true); }

private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace platform::ui
