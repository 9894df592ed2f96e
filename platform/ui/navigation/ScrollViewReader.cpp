#include "platform/ui/navigation/ScrollViewReader.h"

#include <algorithm>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/ScrollView.h"

namespace platform::ui {

namespace {

Node* findIdentity(Node& node, const std::string& id) {
  if (node.primitive() && node.primitive()->identity() == id) return &node;
  for (auto& child : node.children())
    if (Node* found = findIdentity(*child, id)) return found;
  return nullptr;
}

std::shared_ptr<Node*>& handleOf(Node& node) {
  if (!node.primitiveState().has_value()) node.primitiveState() = std::make_shared<Node*>(nullptr);
  return std::any_cast<std::shared_ptr<Node*>&>(node.primitiveState());
}

double offsetFor(double position, double length, double visible, double current, std::optional<double> anchor) {
  if (anchor) return position - *anchor * (visible - length);
  if (position < current) return position;
  if (position + length > current + visible) return position + length - visible;
  return current;
}

class ScrollViewReaderView final : public Primitive {
public:
  explicit ScrollViewReaderView(std::function<AnyView(const ScrollViewProxy&)> content)
      : content_(std::move(content)) {}
  std::string typeName() const override { return "ScrollViewReader"; }
  std::vector<AnyView> childrenFor(Node& node) const override {
    auto& handle = handleOf(node);
    *handle = &node;
    return {content_ ? content_(ScrollViewProxy(handle)) : AnyView()};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    return node.children().empty() ? Size{} : node.children()[0]->measure(p);
  }
  void place(Rect bounds, Node& node) const override {
    if (!node.children().empty()) node.children()[0]->place(bounds);
  }
  void willUnmount(Node& node) const override { *handleOf(node) = nullptr; }

private:
  std::function<AnyView(const ScrollViewProxy&)> content_;
};

}  // namespace

bool ScrollViewProxy::scrollTo(const std::string& id, std::optional<UnitPoint> anchor, bool) const {
  Node* reader = reader_ ? *reader_ : nullptr;
  if (!reader) return false;
  // Frames must be current before they are compared.
  reader->tree().update();
  Node* target = findIdentity(*reader, id);
  if (!target) return false;
  for (Node* n = target->parent(); n && n != reader->parent(); n = n->parent()) {
    if (!dynamic_cast<const ScrollViewImpl*>(n->primitive()) || n->children().empty()) continue;
    auto* scroll = static_cast<const ScrollViewImpl*>(n->primitive());
    Rect content = n->children()[0]->frame(), shown = n->frame(), at = target->frame();
    auto state = ScrollViewImpl::scrollState(*n);
    Point delta;
    if (scroll->isVertical())
      delta.y = offsetFor(at.minY() - content.minY(), at.height(), shown.height(), state.offset.y,
                          anchor ? std::optional<double>(anchor->y) : std::nullopt) -
                state.offset.y;
    if (scroll->isHorizontal())
      delta.x = offsetFor(at.minX() - content.minX(), at.width(), shown.width(), state.offset.x,
                          anchor ? std::optional<double>(anchor->x) : std::nullopt) -
                state.offset.x;
    ScrollViewImpl::scroll(*n, delta);
    reader->tree().update();
  }
  return true;
}

AnyView ScrollViewReader(std::function<AnyView(const ScrollViewProxy&)> content) {
  return AnyView(std::make_shared<ScrollViewReaderView>(std::move(content)));
}

}  // namespace platform::ui
