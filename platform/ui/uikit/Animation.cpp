/*
 * Applies changes at once and leaves only the completion to the main run loop.
 */
#include "platform/ui/uikit/Animation.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"

namespace platform::ui::uikit {

void animate(double duration, double delay, std::function<void()> animations,
             std::function<void(bool finished)> completion) {
  if (animations) animations();
  if (!completion) return;
  // Negative values count as zero: 0.3 with a delay of -1 waits 0.3 seconds. Even a total of zero
  // is posted, not called inline.
  double total = std::max(0.0, duration) + std::max(0.0, delay);
  auto span = std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(total));
  platform::foundation::RunLoop::main().postDelayed(span, [completion] { completion(true); });
}

void performWithoutAnimation(const std::function<void()>& changes) {
  if (changes) changes();
}

}  // namespace platform::ui::uikit
