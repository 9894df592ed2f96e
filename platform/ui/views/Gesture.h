#pragma once

#include <functional>

#include "platform/ui/Geometry.h"

namespace platform::ui {

struct DragValue {
  Point startLocation{};
  Point location{};
  Point translation{};
};

// How far a touch moves before it is a drag rather than a tap, in points: the hosts' and a drag gesture's default.
inline constexpr double kDragMinimumDistance = 10;

// A gesture for gesture(), simultaneousGesture() and highPriorityGesture().
struct GestureSpec {
  enum class Kind { Tap, Drag, LongPress };
  Kind kind = Kind::Tap;
  int count = 1;
  double minimumDistance = kDragMinimumDistance;
  std::function<void()> onTap{};
  std::function<void(const DragValue&)> onChanged{};
  std::function<void(const DragValue&)> onEndedDrag{};

  GestureSpec onEnded(std::function<void()> action) const {
    GestureSpec g = *this;
    g.onTap = std::move(action);
    return g;
  }
  GestureSpec onEnded(std::function<void(const DragValue&)> action) const {
    GestureSpec g = *this;
    g.onEndedDrag = std::move(action);
    return g;
  }
  GestureSpec onChange(std::function<void(const DragValue&)> action) const {
    GestureSpec g = *this;
    g.onChanged = std::move(action);
    return g;
  }
};

inline GestureSpec TapGesture(int count = 1) { return GestureSpec{.kind = GestureSpec::Kind::Tap, .count = count}; }
inline GestureSpec DragGesture(double minimumDistance = kDragMinimumDistance) {
  return GestureSpec{.kind = GestureSpec::Kind::Drag, .minimumDistance = minimumDistance};
}
inline GestureSpec LongPressGesture() { return GestureSpec{.kind = GestureSpec::Kind::LongPress}; }

}  // namespace platform::ui
