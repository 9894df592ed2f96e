/*
 * Animates a gradient by moving its two end points from a repeating timer on the main run loop.
 * Each tick turns the time since the start into a pair of points and stores them in view state,
 * which the body reads when it draws. The timer kept in `sweep` also tells whether the animation
 * is running.
 */
#include "ui/ShimmerView.h"

#include <chrono>
#include <cmath>
#include "platform/ui/views/Shapes.h"

namespace yumbora {

using namespace platform::ui;
namespace foundation = platform::foundation;

namespace {

constexpr double kCycleSeconds = 1.0;
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
// The From values must equal the initial startPoint and endPoint in the header, or the first tick
// would jump.
constexpr UnitPoint kStartFrom{-1.8, -1.2}, kStartTo{1.0, 1.0};
constexpr UnitPoint kEndFrom{0.0, -0.2}, kEndTo{2.2, 2.2};

// The platform's ease-in-out curve: the cubic Bézier through (0.42, 0) and (0.58, 1), solved for x.
double easeInOut(double t) {
  auto bezier = [](double a, double b, double s) {
    return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
  };
  double lo = 0, hi = 1, s = t;
  // Bisection works because x rises steadily with s; 40 halvings narrow the interval to about
  // 1e-12.
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    (bezier(0.42, 0.58, s) < t ? lo : hi) = s;
  }
  return bezier(0, 1, s);
}

UnitPoint between(UnitPoint from, UnitPoint to, double f) {
  return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

}  // namespace

std::pair<UnitPoint, UnitPoint> ShimmerView::pointsAt(double seconds) {
  // Negative times count as 0, and whole cycles drop out: 2.25 s gives phase 0.25.
  const double phase = std::fmod(std::max(seconds, 0.0), kCycleSeconds) / kCycleSeconds;
  const double f = easeInOut(phase);
  return {between(kStartFrom, kStartTo, f), between(kEndFrom, kEndTo, f)};
}

AnyView ShimmerView::body() const {
  auto start = [startPoint = startPoint, endPoint = endPoint, sweep = sweep] {
    // A second appearance without a disappearance between must not start another timer.
    if (sweep.get()) return;
    auto& loop = foundation::RunLoop::main();
    const auto began = loop.now();
    sweep = loop.scheduleTimer(kFrameInterval, true, [startPoint, endPoint, began, &loop](foundation::Timer&) {
      // Uses elapsed time, not a tick count, so late ticks do not slow the sweep.
      const double seconds = std::chrono::duration<double>(loop.now() - began).count();
      const auto [s, e] = pointsAt(seconds);
      startPoint = s;
      endPoint = e;
    });
  };
  auto stop = [sweep = sweep] {
    if (!sweep.get()) return;
    sweep.get()->invalidate();
    sweep = nullptr;
  };
  return AnyView(LinearGradientView::colors(gradientColors, startPoint.get(), endPoint.get()))
      .onAppear(start)
      .onDisappear(stop);
}

}  // namespace yumbora
