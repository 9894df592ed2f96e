#pragma once

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"

namespace platform::ui {

// A built-in that takes the whole offer (its children's size on an unspecified axis) and lays every child
// over all of it: a navigation stack's pages, a presentation's content.
class FillingPrimitive : public Primitive {
public:
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = Primitive::sizeThatFits(p, node);
    return {p.width.value_or(s.width), p.height.value_or(s.height)};
  }
  void place(Rect bounds, Node& node) const override {
    node.forEachLayoutChild([&](Node& child) {
      child.measure(ProposedSize::of(bounds.size));
      child.place(bounds);
    });
  }
};

}  // namespace platform::ui
