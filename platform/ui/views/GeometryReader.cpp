/*
 * Builds content from the frame it ends up with. The children first come from the proxy kept in
 * the node's state, a zero one while none is stored; place() then learns the real frame and, if it
 * differs, stores it and rebuilds the children before measuring and placing them in the same pass.
 */
#include "platform/ui/views/GeometryReader.h"

#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"

namespace platform::ui {

namespace {

class GeometryReaderView final : public Primitive {
public:
  explicit GeometryReaderView(std::function<AnyView(const GeometryProxy&)> content) : content_(std::move(content)) {}
  std::string typeName() const override { return "GeometryReader"; }

  static GeometryProxy proxy(const Node& node) {
    auto* p = node.primitiveState().find<GeometryProxy>();
    return p ? *p : GeometryProxy{};
  }
  std::vector<AnyView> childrenFor(Node& node) const override { return {content_(proxy(node))}; }

  Size sizeThatFits(ProposedSize p, Node&) const override {
    // The answer comes from the offer alone, so measuring never runs the content function.
    return p.replacingUnspecified({kUnspecifiedShapeLength, kUnspecifiedShapeLength});
  }
  bool placesByPosition(const Node&) const override { return true; }
  void place(Rect bounds, Node& node) const override {
    GeometryProxy now{bounds.size, bounds, safeInsets(bounds, node.tree())};
    // An unchanged frame skips the rebuild. On a change the state is set first, so a later
    // childrenFor() builds from the same proxy.
    if (!(now == proxy(node))) {
      node.primitiveState().set(now);
      node.reconcileChildren({content_(now)});
    }
    for (Node* child : node.layoutChildren()) {
      Size s = child->measure(ProposedSize::of(bounds.size));
      child->place({bounds.origin, s});
    }
  }

private:
  // How far the window's safe area reaches into this frame.
  static EdgeInsets safeInsets(Rect frame, const ViewTree& tree) {
    Rect safe = tree.safeRect();
    // With the safe area starting at y 47, a frame from y 0 gets a top inset of 47, while one from
    // y 60 gets max(0, -13) = 0.
    return {std::max(0.0, safe.minY() - frame.minY()), std::max(0.0, safe.minX() - frame.minX()),
            std::max(0.0, frame.maxY() - safe.maxY()), std::max(0.0, frame.maxX() - safe.maxX())};
  }
  std::function<AnyView(const GeometryProxy&)> content_;
};

}  // namespace

AnyView GeometryReader(std::function<AnyView(const GeometryProxy&)> content) {
  return AnyView(std::make_shared<GeometryReaderView>(std::move(content)));
}

}  // namespace platform::ui
