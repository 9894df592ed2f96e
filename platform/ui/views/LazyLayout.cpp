#include "platform/ui/views/LazyLayout.h"

#include <cmath>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"

namespace platform::ui::lazy {

namespace {
// How far beyond the visible area rows are built, so a short scroll finds them ready.
constexpr double kRowReach = 200;
// How far beyond it built rows are kept: about two screens, so scrolling back and forth builds nothing again.
constexpr double kKeptReach = 1600;

Span spanAround(Node& container, Axis axis, double reach) {
  auto& tree = container.tree();
  Rect visible = tree.viewportStack().empty() ? Rect{{0, 0}, tree.windowSize()} : tree.viewportStack().back();
  if (axis == Axis::Horizontal) return {visible.minX() - reach, visible.maxX() + reach};
  return {visible.minY() - reach, visible.maxY() + reach};
}
}  // namespace

Span buildSpan(Node& container, Axis axis) { return spanAround(container, axis, kRowReach); }
Span keepSpan(Node& container, Axis axis) { return spanAround(container, axis, kKeptReach); }
Span visibleSpan(Node& container, Axis axis) { return spanAround(container, axis, 0); }

void reportShift(Node& container, Axis axis, double shift) {
  auto& shifts = container.tree().viewportShiftStack();
  if (shifts.empty() || std::abs(shift) <= 1e-6) return;
  if (axis == Axis::Horizontal)
    shifts.back().x += shift;
  else
    shifts.back().y += shift;
}

std::optional<double> pendingShift(Node& container, Axis axis) {
  auto& shifts = container.tree().viewportShiftStack();
  if (shifts.empty()) return std::nullopt;
  return axis == Axis::Horizontal ? shifts.back().x : shifts.back().y;
}

bool mayRelease(const Node& row) {
  for (const Node* kept : {row.tree().focusedNode(), row.tree().scrollTarget()})
    for (const Node* n = kept; n; n = n->parent())
      if (n == &row) return false;
  return true;
}

void relayoutIfLengthChanged(Node& container, double placedLength, double realLength) {
  if (std::abs(realLength - placedLength) <= 0.5) return;
  container.invalidateLayout();
  auto& tree = container.tree();
  tree.enqueue([&tree] { tree.setNeedsLayout(); });
}

}  // namespace platform::ui::lazy
