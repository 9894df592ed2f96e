#pragma once

#include <cmath>
#include <functional>
#include <optional>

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
  // A drag along one axis only (a pager's swipe): a drag that goes mostly the other way passes it by, to the
  // scroll view under it, as a paging scroll lets the page scroll past it.
  std::optional<Axis> axis{};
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
  GestureSpec along(Axis only) const {
    GestureSpec g = *this;
    g.axis = only;
    return g;
  }
  // Whether a drag that moved by `translation` is one this gesture takes (its axis aside, any drag is).
  bool takesDrag(Point translation) const {
    if (!axis) return true;
    const bool across = std::abs(translation.x) > std::abs(translation.y);
    return across == (*axis == Axis::Horizontal);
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
