#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace yumbora {

// Moves the tab bar's notch from where it is drawn to a new place over the default animation's 0.35 s, one
// step per frame on the main run loop's clock, easing in and out. A new slide or a jump replaces the one
// under way.
class NotchSlide {
public:
  static constexpr double kSeconds = 0.35;
  static constexpr double kFramesPerSecond = 60;

  ~NotchSlide();
  // Calls `draw` with each position from `from` to `to`, the last one exactly `to`.
  void run(double from, double to, std::function<void(double)> draw);
  void stop();
  bool isRunning() const { return timer_ && timer_->isValid(); }

private:
  std::shared_ptr<platform::foundation::Timer> timer_;
};

}  // namespace yumbora
