/*
 * Fallback layout and drawing for built-ins: measuring and placing reach through transparent
 * groups to their children, while drawing walks the direct children.
 */
#include "platform/ui/core/Primitive.h"

#include <algorithm>

#include "platform/ui/core/Node.h"

namespace platform::ui {

Size Primitive::sizeThatFits(ProposedSize proposal, Node& node) const {
  Size size;
  node.forEachLayoutChild([&](Node& child) {
    // Width and height may come from different children: 30x10 and 20x40 give 30x40.
    Size s = child.measure(proposal);
    size.width = std::max(size.width, s.width);
    size.height = std::max(size.height, s.height);
  });
  return size;
}

void Primitive::place(Rect bounds, Node& node) const {
  node.forEachLayoutChild([&](Node& child) {
    Size s = child.measure(ProposedSize::of(bounds.size));
    // A 40-wide child in 100-wide bounds starting at 10 lands at 40; a larger one overhangs both
    // sides equally.
    child.place(
        {{bounds.minX() + (bounds.width() - s.width) / 2, bounds.minY() + (bounds.height() - s.height) / 2}, s});
  });
}

void Primitive::draw(Node& node, DisplayList& list) const {
  for (auto& child : node.children()) child->draw(list);
}

}  // namespace platform::ui
