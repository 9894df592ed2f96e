#include "platform/ui/views/LazyLayout.h"

#include <cmath>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"

namespace platform::ui::lazy {

namespace {
// How far beyond the visible area rows are built, so a short scroll finds them ready.
constexpr double kRowReach = 200;
}  // namespace

Span buildSpan(Node& container, Axis axis) {
  auto& tree = container.tree();
  Rect visible = tree.viewportStack().empty() ? Rect{{0, 0}, tree.windowSize()} : tree.viewportStack().back();
  if (axis == Axis::Horizontal) return {visible.minX() - kRowReach, visible.maxX() + kRowReach};
  return {visible.minY() - kRowReach, visible.maxY() + kRowReach};
}

void relayoutIfLengthChanged(Node& container, double placedLength, double realLength) {
  if (std::abs(realLength - placedLength) <= 0.5) return;
  container.invalidateLayout();
  auto& tree = container.tree();
  tree.enqueue([&tree] { tree.setNeedsLayout(); });
}

}  // namespace platform::ui::lazy
