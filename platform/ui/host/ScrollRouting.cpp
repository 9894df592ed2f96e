#include "platform/ui/host/ScrollRouting.h"

#include "platform/ui/core/Primitive.h"
#include "platform/ui/render/ShapeContains.h"
#include "platform/ui/uikit/HostedInput.h"
#include "platform/ui/views/ScrollView.h"

namespace platform::ui {

namespace {

// What the presentation root calls the layer each sheet, cover or alert is shown in.
constexpr const char* kPresentationTypeName = "Presentation";

bool isScrollView(const Node& node) { return dynamic_cast<const ScrollViewImpl*>(node.primitive()) != nullptr; }

// The innermost scroll view whose area holds `point` (in the node's own drawn space), topmost child first, or
// null; it follows hit testing's rules for what takes touches and how children are placed.
Node* innermostScrollView(Node& node, Point point) {
  if (!node.allowsHitTesting()) return nullptr;
  Point inner = point;
  if (const Primitive* primitive = node.primitive()) {
    if (auto area = primitive->hitArea(node); area && !shapeContains(*area, point)) return nullptr;
    inner = primitive->toChildSpace(node, point);
  }
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Node* found = innermostScrollView(**it, inner)) return found;
  return isScrollView(node) && node.frame().contains(point) ? &node : nullptr;
}

bool hasScrollViewAround(Node* node) {
  for (; node; node = node->parent())
    if (isScrollView(*node)) return true;
  return false;
}

// Where what was hit lies in no scroll view (a header laid over the page): the nearest scroll view beside it,
// looking no further out than the presentation it is in, so a sheet or an alert never scrolls what is below it.
Node* scrollViewBeside(Node* hit, Point point) {
  for (Node* node = hit->parent(); node; node = node->parent()) {
    if (Node* found = innermostScrollView(*node, uikit::laidOutPoint(*node, point))) return found;
    if (node->typeName() == kPresentationTypeName) break;
  }
  return nullptr;
}

}  // namespace

std::vector<Node*> scrollViewsAt(Node* root, Point point) {
  std::vector<Node*> found;
  if (!root) return found;
  Node* start = root->hitTest(point);
  if (!start)
    start = innermostScrollView(*root, point);
  else if (!hasScrollViewAround(start))
    start = scrollViewBeside(start, point);
  for (Node* node = start; node; node = node->parent())
    if (isScrollView(*node)) found.push_back(node);
  return found;
}

bool scrollAlong(const std::vector<Node*>& scrollViews, Axis axis, double amount) {
  if (amount == 0) return false;
  const Point delta = axis == Axis::Vertical ? Point{0, amount} : Point{amount, 0};
  for (Node* node : scrollViews) {
    auto* view = dynamic_cast<const ScrollViewImpl*>(node->primitive());
    const bool along = axis == Axis::Vertical ? view->isVertical() : view->isHorizontal();
    if (along && ScrollViewImpl::scroll(*node, delta)) return true;
  }
  return false;
}

}  // namespace platform::ui
