#include "platform/ui/views/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/Stacks.h"

namespace platform::ui {

ProposedSize ScrollViewImpl::contentOffer(ProposedSize p) const {
  if (isVertical()) p.height.reset();
  if (isHorizontal()) p.width.reset();
  return p;
}

Size ScrollViewImpl::sizeThatFits(ProposedSize p, Node& node) const {
  Size content = node.child(0).measure(contentOffer(p));
  Size size = p.replacingUnspecified(content);
  // A row that scrolls sideways is as tall as its content, so a stack gives the rest to the views beside it.
  if (isHorizontal() && !isVertical()) size.height = content.height;
  return size;
}

ScrollViewImpl::Offset ScrollViewImpl::scrollState(const Node& node) {
  // Any node may be asked about; only a scroll view's own node keeps an offset.
  auto* state = node.view().as<ScrollViewImpl>() ? node.primitiveState().find<Offset>() : nullptr;
  return state ? *state : Offset{};
}

namespace {
constexpr int kShiftRounds = 4;

// `from` moved by `delta` and clamped to the content. A finger's scroll stops at the far end past the content by
// less than a pixel of the tree's grid, a whole number of pixels from where it moved from: a list scrolled by
// whole pixels then moves by whole pixels to its end too, wherever rows built above the visible part left its
// offset, which a kept frame moves instead of drawing the list again. A scroll that brings a row into place
// stops at the content's own end (`exactEnd`). Offsets between are kept as they are, so what a scroll brings
// into place (and what rows built above the visible part leave in place) stays exactly there.
double clampedOffset(const Node& node, double from, double delta, double content, double viewport,
                     bool exactEnd = false) {
  const double grid = node.tree().pixelsPerPoint();
  const double last = std::max(0.0, content - viewport);
  return std::clamp(from + delta, 0.0, exactEnd ? last : from + std::ceil((last - from) * grid - 1e-6) / grid);
}
}  // namespace

void ScrollViewImpl::place(Rect bounds, Node& node) const {
  Node& content = node.child(0);
  Size size = content.measure(contentOffer(ProposedSize::of(bounds.size)));
  Offset state = scrollState(node);
  state.contentSize = size;
  state.offset.x = clampedOffset(node, state.offset.x, 0, size.width, bounds.width());
  state.offset.y = clampedOffset(node, state.offset.y, 0, size.height, bounds.height());
  node.primitiveState().set(state);
  // Content narrower than the view along a fixed axis is centred, as the platform does.
  double x = isHorizontal() ? bounds.minX() - state.offset.x : bounds.minX() + (bounds.width() - size.width) / 2;
  double y = isVertical() ? bounds.minY() - state.offset.y : bounds.minY() + (bounds.height() - size.height) / 2;
  // Everything below goes along with the content first, so only what lays out by where it is places again.
  node.moveContent(Point{x, y} - content.frame().origin);
  auto& viewports = node.tree().viewportStack();
  auto& shifts = node.tree().viewportShiftStack();
  viewports.push_back(bounds);
  shifts.push_back({});
  content.place({{x, y}, size});
  // Rows above the visible part came out longer or shorter than they were taken to be: the offset follows, so
  // what the diner looks at stays where it was, and the content is placed again there (which may build more
  // rows above it in turn, a few rounds at most).
  for (int round = 0; round < kShiftRounds; ++round) {
    const Point shift = shifts.back();
    if (isVertical() ? shift.y == 0 : shift.x == 0) break;
    size = content.measure(contentOffer(ProposedSize::of(bounds.size)));
    state.contentSize = size;
    const Point before = state.offset;
    if (isHorizontal()) state.offset.x = clampedOffset(node, state.offset.x + shift.x, 0, size.width, bounds.width());
    if (isVertical()) state.offset.y = clampedOffset(node, state.offset.y + shift.y, 0, size.height, bounds.height());
    state.anchorShifts = state.anchorShifts + (state.offset - before);
    node.primitiveState().set(state);
    const Point moved{isHorizontal() ? bounds.minX() - state.offset.x : x,
                      isVertical() ? bounds.minY() - state.offset.y : y};
    node.moveContent(moved - content.frame().origin);
    shifts.back() = {};
    content.place({moved, size});
  }
  shifts.pop_back();
  viewports.pop_back();
}

std::optional<Shape> ScrollViewImpl::hitArea(const Node& node) const { return Shape{.rect = node.frame()}; }

void ScrollViewImpl::draw(Node& node, DisplayList& list) const {
  list.add(draw::PushClip{Shape{.rect = node.frame()}, true, reinterpret_cast<std::uintptr_t>(&node),
                          node.child(0).frame().origin + scrollState(node).anchorShifts});
  auto& culls = node.tree().drawingCullStack();
  culls.push_back(node.frame());
  node.child(0).draw(list);
  culls.pop_back();
  list.add(draw::PopClip{});
}

std::string ScrollViewImpl::describe(const Node& node) const {
  Offset s = scrollState(node);
  char buf[96];
  std::snprintf(buf, sizeof buf, "content=(%g,%g) offset=(%g,%g)", s.contentSize.width, s.contentSize.height,
                s.offset.x, s.offset.y);
  return buf;
}

bool ScrollViewImpl::scroll(Node& node, Point delta, bool exactEnd) {
  auto* impl = dynamic_cast<const ScrollViewImpl*>(node.primitive());
  if (!impl || node.environment().scrollDisabled) return false;
  Offset state = scrollState(node);
  Size viewport = node.frame().size;
  Point before = state.offset;
  if (impl->isHorizontal())
    state.offset.x = clampedOffset(node, state.offset.x, delta.x, state.contentSize.width, viewport.width, exactEnd);
  if (impl->isVertical())
    state.offset.y = clampedOffset(node, state.offset.y, delta.y, state.contentSize.height, viewport.height, exactEnd);
  if (state.offset == before) return false;
  node.primitiveState().set(state);
  // Its content goes elsewhere at the same frame: it and the views around it are placed again, not moved.
  node.invalidateLayout();
  node.tree().setNeedsLayout();
  return true;
}

AnyView ScrollView(std::vector<AnyView> content) { return ScrollView(ScrollOptions{}, std::move(content)); }
AnyView ScrollView(AnyView content) { return ScrollView(ScrollOptions{}, std::vector<AnyView>{std::move(content)}); }
AnyView ScrollView(ScrollOptions options, AnyView content) {
  return ScrollView(options, std::vector<AnyView>{std::move(content)});
}
AnyView ScrollView(ScrollOptions options, std::vector<AnyView> content) {
  AnyView stacked = options.axes == ScrollAxes::Horizontal ? HStack(std::move(content)) : VStack(std::move(content));
  return AnyView(std::make_shared<ScrollViewImpl>(options, std::move(stacked)));
}

}  // namespace platform::ui
