/*
 * Slides a value between two positions with a repeating timer on the main run loop. Each step is
 * worked out from the time elapsed, so a late frame shortens the number of steps but not the
 * distance.
 */
#include "app/NotchSlide.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace yumbora {

namespace {
// A quarter of the time gives 0.125 of the way, half gives 0.5 and three quarters 0.875.
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
}  // namespace

NotchSlide::~NotchSlide() { stop(); }

void NotchSlide::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void NotchSlide::run(double from, double to, std::function<void(double)> draw) {
  stop();
  // Nothing to animate: one draw, and no timer is left running.
  if (from == to) {
    draw(to);
    return;
  }
  auto& loop = platform::foundation::RunLoop::main();
  const auto start = loop.now();
  const auto total =
      std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(kSeconds));
  const auto step =
      std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
  timer_ = loop.scheduleAnimationTimer(step, [start, total, from, to, draw](platform::foundation::Timer& timer) {
    const double t =
        std::clamp(std::chrono::duration<double>(platform::foundation::RunLoop::main().now() - start).count() /
                       std::chrono::duration<double>(total).count(),
                   0.0, 1.0);
    // The end is drawn as given, free of rounding error.
    draw(t >= 1 ? to : from + (to - from) * easeInOut(t));
    if (t >= 1) timer.invalidate();
  });
}

}  // namespace yumbora
