#include "platform/ui/uikit/TargetTimer.h"

#include <chrono>

namespace platform::ui::uikit {

std::shared_ptr<platform::foundation::Timer> scheduledTimer(double intervalSeconds, std::shared_ptr<void> target,
                                                            std::string selector, bool repeats,
                                                            std::function<void(platform::foundation::Timer&)> call) {
  auto interval = std::chrono::duration_cast<platform::foundation::Duration>(
      std::chrono::duration<double>(std::max(0.0001, intervalSeconds)));
  // The block holds the target; once the timer is invalid it lets go even if the loop still holds the block.
  auto held = std::make_shared<std::shared_ptr<void>>(std::move(target));
  return platform::foundation::RunLoop::main().scheduleTimer(
      interval, repeats, [held, call, selector = std::move(selector)](platform::foundation::Timer& timer) {
        auto keep = *held;
        if (call) call(timer);
        if (!timer.isValid()) held->reset();
      });
}

}  // namespace platform::ui::uikit
