#include "platform/ui/views/TapTarget.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/render/ShapeContains.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/TextField.h"

namespace platform::ui {

namespace {

// Frames that share less than this are side by side: layout rounds, borders straddle edges.
constexpr double kOverlapSlack = 0.5;

struct Candidate {
  Node* node;
  // From the tap to the control's frame as drawn, in window points.
  double distance;
  // The point of that frame nearest the tap.
  Point nearest;
};

Point nearestPoint(const Rect& frame, Point p) {
  // Just inside the frame, so that a hit test there lands in it.
  const double insetX = std::min(0.5, frame.width() / 2), insetY = std::min(0.5, frame.height() / 2);
  return {std::clamp(p.x, frame.minX() + insetX, frame.maxX() - insetX),
          std::clamp(p.y, frame.minY() + insetY, frame.maxY() - insetY)};
}

bool isSelfOrInside(const Node* ancestor, const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

// The control, or the text field, a tap there lands on.
const Node* innermostControl(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (isTapControl(*n) || dynamic_cast<const TextFieldView*>(n->primitive())) return n;
  return nullptr;
}

// Whether what the tap landed on is drawn over the candidate: it lies in a branch drawn after the candidate's
// and laid out over it (an overlay, a later layer of a stack in depth, a presentation), not beside it.
bool drawnOver(const Node* exact, const Node* candidate) {
  std::vector<const Node*> up, down;
  for (const Node* n = exact; n; n = n->parent()) up.push_back(n);
  for (const Node* n = candidate; n; n = n->parent()) down.push_back(n);
  std::size_t i = up.size(), j = down.size();
  while (i > 0 && j > 0 && up[i - 1] == down[j - 1]) --i, --j;
  if (i == 0 || j == 0 || i == up.size()) return false;
  const Node* exactBranch = up[i - 1];
  const Node* candidateBranch = down[j - 1];
  for (const auto& child : exactBranch->parent()->children()) {
    if (child.get() == exactBranch) return false;
    if (child.get() == candidateBranch) break;
  }
  const Rect a = exactBranch->frame(), b = candidateBranch->frame();
  const double across = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double down_ = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return across > kOverlapSlack && down_ > kOverlapSlack;
}

bool within(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kOverlapSlack && inner.minY() >= outer.minY() - kOverlapSlack &&
         inner.maxX() <= outer.maxX() + kOverlapSlack && inner.maxY() <= outer.maxY() + kOverlapSlack;
}

Rect enclosing(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const double x0 = std::min(a->minX(), b.minX()), y0 = std::min(a->minY(), b.minY());
  const double x1 = std::max(a->maxX(), b.maxX()), y1 = std::max(a->maxY(), b.maxY());
  return {{x0, y0}, Size{x1 - x0, y1 - y0}};
}

// Walks as the hit test does (a hidden view, a drag strip or a clip keeps the point from what is inside it),
// gathering the enabled controls whose tap area holds the point while their frame does not. `point` is in the
// node's layout space, `tap` in window points: the areas are measured as drawn. `outlines` encloses the clips
// that left the point out on the way down: they keep it from a control unless they lie within that control's
// own tap area (its rounded outline), not the edge of what holds it.
void gather(Node& node, Point point, Point tap, std::optional<Rect> outlines, std::vector<Candidate>& out) {
  if (node.isDeferred() || !node.allowsHitTesting() || isOnCoveredPage(node.environment())) return;
  Point inner = point;
  if (const Primitive* p = node.primitive()) {
    if (p->takesDragsOnly()) return;
    if (isTapControl(node) && node.environment().isEnabled) {
      const Rect frame = node.drawnFrame();
      const Rect area = tapArea(frame);
      if (!frame.contains(tap) && area.contains(tap) && (!outlines || within(*outlines, area))) {
        const Point nearest = nearestPoint(frame, tap);
        out.push_back({&node, std::hypot(tap.x - nearest.x, tap.y - nearest.y), nearest});
      }
    }
    if (auto area = p->hitArea(node); area && !shapeContains(*area, point)) {
      // Only a clip may be a control's outline: a scroll view's edge (what is scrolled out of sight takes no
      // tap) and a content shape always hold.
      if (p->typeName() != "Clip") return;
      outlines = enclosing(outlines, node.drawnFrame());
    }
    inner = p->toChildSpace(node, point);
  }
  for (auto it = node.children().rbegin(); it != node.children().rend(); ++it) gather(**it, inner, tap, outlines, out);
}

}  // namespace

bool isTapControl(const Node& node) {
  const Primitive* p = node.primitive();
  if (dynamic_cast<const ButtonView*>(p) || dynamic_cast<const ToggleView*>(p)) return true;
  auto* gesture = dynamic_cast<const GestureView*>(p);
  return gesture && gesture->gesture().kind == GestureSpec::Kind::Tap;
}

Rect tapArea(const Rect& frame) {
  const double width = std::max(frame.width(), kSmallestTapTarget);
  const double height = std::max(frame.height(), kSmallestTapTarget);
  const Point centre = frame.center();
  return {{centre.x - width / 2, centre.y - height / 2}, Size{width, height}};
}

Node* tapTargetAt(Node& root, Point point) {
  Node* exact = root.hitTest(point);
  const Node* control = innermostControl(exact);
  std::vector<Candidate> candidates;
  gather(root, point, point, std::nullopt, candidates);
  // Drawn last first: of two as near, the one drawn over the other.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  for (const Candidate& c : candidates) {
    // A control's own frame keeps its taps from the areas of controls around it, not from those inside it.
    if (control && !isSelfOrInside(control, c.node)) continue;
    if (exact && drawnOver(exact, c.node)) continue;
    // Something drawn over the control's edge nearest the tap covers its area there too.
    if (!isSelfOrInside(c.node, root.hitTest(c.nearest))) continue;
    return c.node;
  }
  return exact;
}

}  // namespace platform::ui
