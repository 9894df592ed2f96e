#include "platform/ui/navigation/ScrollViewReader.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/ScrollView.h"

namespace platform::ui {

namespace {

// Bounds on the rounds of building, laying out and scrolling that bring a target into place: each round
// replaces more estimated row sizes by real ones, so the target moves less every time.
constexpr int kSettlePasses = 8;
constexpr int kPlacementRounds = 10;

// Whether a view value has the identity, looking through the built-ins it is made of (modifiers, containers)
// without evaluating any body: the rows a lazy container has not built yet are only values.
bool declaresIdentity(const AnyView& view, const std::string& id) {
  auto* primitive = view.as<Primitive>();
  if (!primitive) return false;
  if (primitive->identity() == id) return true;
  for (const auto& child : primitive->children())
    if (declaresIdentity(child, id)) return true;
  return false;
}

// The built node with the identity, or else the unbuilt row that holds it.
Node* findIdentity(Node& node, const std::string& id) {
  if (node.isDeferred()) return declaresIdentity(node.view(), id) ? &node : nullptr;
  if (node.primitive() && node.primitive()->identity() == id) return &node;
  for (auto& child : node.children())
    if (Node* found = findIdentity(*child, id)) return found;
  return nullptr;
}

// Runs updates until the layout settled (lazy containers lay out again after building rows).
void settle(ViewTree& tree) {
  for (int pass = 0; pass < kSettlePasses && tree.needsUpdate(); ++pass) tree.update();
}

std::shared_ptr<Node*>& handleOf(Node& node) {
  auto& handle = node.primitiveState().get<std::shared_ptr<Node*>>();
  if (!handle) handle = std::make_shared<Node*>(nullptr);
  return handle;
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
    return node.children().empty() ? Size{} : node.child(0).measure(p);
  }
  void place(Rect bounds, Node& node) const override {
    if (!node.children().empty()) node.child(0).place(bounds);
  }
  void willUnmount(Node& node) const override { *handleOf(node) = nullptr; }

private:
  std::function<AnyView(const ScrollViewProxy&)> content_;
};

}  // namespace

namespace {

// Scrolls the innermost scroll view around `target` (up to `reader`) that does not yet show the target by the
// anchor; returns whether one moved. The caller lays out again before the next, as nodes may change.
bool scrollOneCloser(Node& reader, Node& target, std::optional<UnitPoint> anchor) {
  for (Node* n = target.parent(); n && n != reader.parent(); n = n->parent()) {
    if (!dynamic_cast<const ScrollViewImpl*>(n->primitive()) || n->children().empty()) continue;
    auto* scroll = static_cast<const ScrollViewImpl*>(n->primitive());
    Rect content = n->children()[0]->frame(), shown = n->frame(), at = target.frame();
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
    if (std::abs(delta.x) < 0.5 && std::abs(delta.y) < 0.5) continue;
    if (ScrollViewImpl::scroll(*n, delta, true)) return true;
  }
  return false;
}

}  // namespace

bool ScrollViewProxy::scrollTo(const std::string& id, std::optional<UnitPoint> anchor, bool) const {
  Node* reader = reader_ ? *reader_ : nullptr;
  // Views without an identity of their own answer an empty one; none of them is meant.
  if (!reader || id.empty()) return false;
  auto& tree = reader->tree();
  // Asked from a change or appear callback, the tree is still being updated and can lay out nothing new: the
  // scroll waits for the next turn of the main queue, once this update has laid the content out.
  if (tree.isUpdating()) {
    platform::foundation::RunLoop::main().post([proxy = *this, id, anchor] { proxy.scrollTo(id, anchor); });
    return findIdentity(*reader, id) != nullptr;
  }
  // Frames must be current before they are compared.
  settle(tree);
  Node* target = findIdentity(*reader, id);
  // A row a lazy container has not built yet (or let go) is built now (and so are the unbuilt rows inside it
  // that hold the target), then laid out where the sizes of the rows before it put it; it stays built while
  // it is still far from the visible part.
  for (int depth = 0; target && target->isDeferred() && depth < kSettlePasses; ++depth) {
    target->realize();
    tree.setScrollTarget(target);
    settle(tree);
    target = findIdentity(*reader, id);
  }
  const bool found = target && !target->isDeferred();
  // Scrolling builds the rows around the target, whose real sizes move it; each round corrects for that.
  for (int round = 0; found && round < kPlacementRounds; ++round) {
    tree.setScrollTarget(target);
    if (!scrollOneCloser(*reader, *target, anchor)) break;
    settle(tree);
    target = findIdentity(*reader, id);
    if (!target || target->isDeferred()) break;
  }
  tree.setScrollTarget(nullptr);
  return found && target && !target->isDeferred();
}

AnyView ScrollViewReader(std::function<AnyView(const ScrollViewProxy&)> content) {
  return AnyView(std::make_shared<ScrollViewReaderView>(std::move(content)));
}

}  // namespace platform::ui
