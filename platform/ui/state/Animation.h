#pragma once

#include <functional>

namespace platform::ui {

// How a change would animate. Changes land at their end state at once; screens whose behaviour depends on
// the in-between (a shimmer, a marquee) drive it from a timer on the run loop's clock.
struct Animation {
  enum class Curve { Default, Linear, EaseIn, EaseOut, EaseInOut, Spring };
  Curve curve = Curve::Default;
  double duration = 0.35;
  bool repeats = false;
  bool autoreverses = false;

  static Animation standard() { return {}; }
  static Animation linear(double duration = 0.35) { return {Curve::Linear, duration}; }
  static Animation easeIn(double duration = 0.35) { return {Curve::EaseIn, duration}; }
  static Animation easeOut(double duration = 0.35) { return {Curve::EaseOut, duration}; }
  static Animation easeInOut(double duration = 0.35) { return {Curve::EaseInOut, duration}; }
  static Animation spring() { return {Curve::Spring, 0.5}; }
  Animation repeatForever(bool reverses = true) const {
    Animation a = *this;
    a.repeats = true;
    a.autoreverses = reverses;
    return a;
  }
};

// Runs `change` now; its effects are drawn at their end state on the next update.
inline void withAnimation(const Animation&, const std::function<void()>& change) { change(); }
inline void withAnimation(const std::function<void()>& change) { change(); }

}  // namespace platform::ui
