/*
 * Implements the view tree: parent links, window membership, constraint layout, measuring, hit
 * testing, drawing and a text dump. A parent shares ownership of its subviews while superview_ is
 * a plain pointer back, so both sides must change together. Layout requests mark the view and its
 * ancestors and call the root's display handler; layoutIfNeeded then applies constraints, runs
 * layoutSubviews and goes down the tree. Subview frames lie in the parent's bounds space, so
 * converting, hit testing and drawing all take boundsOrigin into account.
 */
#include "platform/ui/uikit/View.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/ui/uikit/LayoutConstraint.h"

namespace platform::ui::uikit {

namespace {

// The %g format drops trailing zeros, so 44.0 prints as 44, and keeps six significant digits.
std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

Shape layerShape(const Layer& layer, Rect frame) {
  if (layer.cornerRadius <= 0) return Shape{.rect = frame};
  // Half the shorter side is the limit: a radius of 30 on a 100 by 40 frame becomes 20.
  double radius = std::min(layer.cornerRadius, std::min(frame.width(), frame.height()) / 2);
  return Shape{.kind = Shape::Kind::RoundedRect, .rect = frame, .cornerRadius = radius};
}

// The attribute's value of `rect` (a frame in some coordinate space).
double valueOf(LayoutAttribute a, Rect r) {
  switch (a) {
    case LayoutAttribute::Leading:
      return r.minX();
    case LayoutAttribute::Trailing:
      return r.maxX();
    case LayoutAttribute::Top:
      return r.minY();
    case LayoutAttribute::Bottom:
      return r.maxY();
    case LayoutAttribute::Width:
      return r.width();
    case LayoutAttribute::Height:
      return r.height();
    case LayoutAttribute::CenterX:
      return r.midX();
    case LayoutAttribute::CenterY:
      return r.midY();
  }
  return 0;
}

// Target values gathered for one item. There is one slot per attribute, so a later constraint on
// the same attribute replaces the earlier value.
struct Resolved {
  std::map<LayoutAttribute, double> values;
  std::optional<double> get(LayoutAttribute a) const {
    auto it = values.find(a);
    return it == values.end() ? std::nullopt : std::optional<double>(it->second);
  }
};

// One axis from the resolved edges, centre and length; `length` falls back to `current`.
std::pair<double, double> solveAxis(std::optional<double> low, std::optional<double> high, std::optional<double> length,
                                    std::optional<double> middle, double currentOrigin, double currentLength) {
  // A given length wins over one derived from two positions. A low edge of 10 and a middle of 60
  // give 2 * (60 - 10) = 100.
  double l = currentLength;
  if (length)
    l = *length;
  else if (low && high)
    l = *high - *low;
  else if (low && middle)
    l = 2 * (*middle - *low);
  else if (high && middle)
    l = 2 * (*high - *middle);
  // The low edge decides first, so with both edges and a length the high edge is ignored. A high
  // edge of 200 with length 50 starts at 150.
  double origin = currentOrigin;
  if (low)
    origin = *low;
  else if (high)
    origin = *high - l;
  else if (middle)
    origin = *middle - l / 2;
  // Edges that cross would give a negative length, which is cut to zero.
  return {origin, std::max(0.0, l)};
}

}  // namespace

View::View(Rect frame) : frame_(frame) {}

View::~View() {
  // Subviews that live on (held elsewhere) are no longer in this view's window.
  for (auto& sub : subviews_) {
    // Cleared before refreshWindow, which would otherwise read the window state of the view being
    // destroyed.
    sub->superview_ = nullptr;
    sub->refreshWindow();
  }
}

void View::setFrame(Rect frame) {
  // Setting an equal frame has no effect, so repeated layout passes do not keep marking the tree.
  if (frame == frame_) return;
  Rect old = frame_;
  frame_ = frame;
  // A pure move needs no new layout, because subview frames are relative to this view;
  // frameDidChange still hears of it.
  if (old.size != frame.size) setNeedsLayout();
  frameDidChange(old);
}

void View::setCenter(Point c) { setFrame({{c.x - frame_.width() / 2, c.y - frame_.height() / 2}, frame_.size}); }

Color View::effectiveTintColor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->tint_) return *v->tint_;
  return colors::accent;
}

void View::setTintColor(std::optional<Color> color) { tint_ = std::move(color); }

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
  if (!view || view.get() == this) return;
  // A view that is already a subview is only reordered and keeps its constraints. The index counts
  // after the removal: in A, B, C, inserting A at 2 gives B, C, A.
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    subviews_.erase(it);
  } else if (view->superview_) {
    // Detaching sends no window notice. The refreshWindow call at the end compares only the final
    // state, so a move within one window does not trigger didMoveToWindow.
    view->detachFromSuperview();
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = this;
  setNeedsLayout();
  view->didMoveToSuperview();
  view->refreshWindow();
}

void View::detachFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // Constraints of ancestors that name this view or a view inside it go with it, as on the platform.
  auto inside = [this](const View* v) { return v && v->isDescendant(*this); };
  // Climbs to the root, since a distant ancestor may hold a constraint on something in this
  // subtree. Constraints held by this view and its descendants stay.
  for (View* a = parent; a; a = a->superview_)
    std::erase_if(a->constraints_, [&](const auto& c) { return inside(&c->firstItem()) || inside(c->secondItem()); });
  // The parent's list may hold the last reference, so this one keeps the view alive until
  // superview_ has been written.
  auto keep = weak_from_this().lock();
  auto& siblings = parent->subviews_;
  std::erase_if(siblings, [this](const auto& s) { return s.get() == this; });
  superview_ = nullptr;
  parent->setNeedsLayout();
}

void View::removeFromSuperview() {
  if (!superview_) return;
  // Needed besides the reference inside detachFromSuperview, which ends with that call, because
  // the two callbacks below still use this view.
  auto keep = weak_from_this().lock();
  detachFromSuperview();
  didMoveToSuperview();
  refreshWindow();
}

void View::setShownInWindow(bool shown) {
  shownAsRoot_ = shown;
  refreshWindow();
}

void View::refreshWindow() {
  bool inWindow = shownAsRoot_ || (superview_ && superview_->inWindow_);
  // An unchanged state ends the walk, so subviews are visited only on a real change.
  if (inWindow == inWindow_) return;
  auto keep = weak_from_this().lock();
  // Stored before the subviews are refreshed, as they read it from their superview.
  inWindow_ = inWindow;
  didMoveToWindow();
  // Iterates over a copy that also holds references, because didMoveToWindow may add or remove
  // subviews.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->refreshWindow();
}

void View::setNeedsDisplay() {
  View* root = this;
  while (root->superview_) root = root->superview_;
  if (root->displayHandler_) {
    // A copy: the handler may replace itself.
    auto handler = root->displayHandler_;
    handler();
  }
}

void View::bringSubviewToFront(View& view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == &view; });
  if (it == subviews_.end()) return;
  // Holds the view between the erase and the push. The end of the list is the front: draw visits
  // it last and hitTest first.
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(std::move(keep));
}

bool View::isDescendant(const View& ancestor) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == &ancestor) return true;
  return false;
}

// Direct subviews come first, then what lies below each: for A containing A1, followed by B, the
// result is A, B, A1.
std::vector<std::shared_ptr<View>> View::allSubviews() const {
  std::vector<std::shared_ptr<View>> out(subviews_.begin(), subviews_.end());
  for (const auto& sub : subviews_) {
    auto below = sub->allSubviews();
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

// Searches depth first, starting with this view, so among duplicate tags the first in that order
// wins.
View* View::viewWithTag(int tag) {
  if (tag_ == tag) return this;
  for (auto& sub : subviews_)
    if (View* found = sub->viewWithTag(tag)) return found;
  return nullptr;
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
  if (!constraint) return;
  constraints_.push_back(std::move(constraint));
  setNeedsLayout();
}

void View::removeConstraint(const LayoutConstraint& constraint) {
  std::erase_if(constraints_, [&](const auto& c) { return c.get() == &constraint; });
  setNeedsLayout();
}

void View::setNeedsLayout() {
  // Ancestors are marked too, because layoutIfNeeded stops at an unmarked view and would not reach
  // this one from the root.
  for (View* v = this; v; v = v->superview_) v->needsLayout_ = true;
  setNeedsDisplay();
}

void View::layoutIfNeeded() {
  if (!needsLayout_) return;
  // Cleared before the work, so that a request made during layout is kept rather than wiped at the
  // end.
  needsLayout_ = false;
  applyConstraints();
  layoutSubviews();
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
    // Forces the subview's layout even if it was not marked, so laying out one view redoes its
    // whole subtree.
    sub->needsLayout_ = true;
    sub->layoutIfNeeded();
  }
}

void View::applyConstraints() {
  // Each item placed by constraints held here, together with its own fixed width and height.
  std::vector<View*> items;
  for (auto& c : constraints_)
    if (c->isActive() && &c->firstItem() != this &&
        std::find(items.begin(), items.end(), &c->firstItem()) == items.end())
      items.push_back(&c->firstItem());
  // Two passes let an item follow a sibling that is placed after it in the list.
  for (int pass = 0; pass < 2; ++pass) {
    for (View* item : items) {
      std::vector<LayoutConstraint*> list;
      for (auto& c : constraints_)
        if (c->isActive() && &c->firstItem() == item) list.push_back(c.get());
      // The item's own fixed sizes come last and so override a width or height set by a constraint
      // held here.
      for (auto& c : item->constraints_)
        if (c->isActive() && &c->firstItem() == item && !c->secondItem()) list.push_back(c.get());
      Resolved r;
      for (auto* c : list) {
        double base = 0;
        if (View* second = c->secondItem()) {
          LayoutAttribute a = c->secondAttribute().value_or(c->firstAttribute());
          // The superview counts by its bounds, the space the item's frame is in; a sibling's
          // frame is already in that space.
          Rect reference = second == item->superview() ? second->bounds() : second->frame();
          // An item under another parent is converted through root coordinates: an origin at 120,
          // seen from a superview whose zero is at 100, becomes 20.
          if (second != item->superview() && second->superview() != item->superview()) {
            Point origin = second->superview() ? second->superview()->convertToRoot(second->frame().origin)
                                               : second->frame().origin;
            Point mine = item->superview() ? item->superview()->convertToRoot({0, 0}) : Point{};
            reference = {origin - mine, second->frame().size};
          }
          base = valueOf(a, reference) * c->multiplier();
        }
        // A reference edge at 200 with multiplier 1 and constant -16 gives 184. Without a second
        // item the constant is the value itself.
        r.values[c->firstAttribute()] = base + c->constant();
      }
      Rect f = item->frame();
      auto intrinsic = item->intrinsicContentSize();
      auto w = r.get(LayoutAttribute::Width);
      auto h = r.get(LayoutAttribute::Height);
      bool bothH = r.get(LayoutAttribute::Leading) && r.get(LayoutAttribute::Trailing);
      bool bothV = r.get(LayoutAttribute::Top) && r.get(LayoutAttribute::Bottom);
      // The intrinsic width only fills a gap, when neither a width nor a pair of edges is given.
      if (!w && !bothH && intrinsic) w = intrinsic->width;
      auto [x, width] = solveAxis(r.get(LayoutAttribute::Leading), r.get(LayoutAttribute::Trailing), w,
                                  r.get(LayoutAttribute::CenterX), f.minX(), f.width());
      // Height follows width because sizeThatFits is asked at the solved width. Items without an
      // intrinsic size are not measured here, and solveAxis falls back to their current height if
      // nothing else fixes it.
      if (!h && !bothV) {
        if (auto fitted = item->intrinsicContentSize()) h = item->sizeThatFits({width, std::nullopt}).height;
      }
      auto [y, height] = solveAxis(r.get(LayoutAttribute::Top), r.get(LayoutAttribute::Bottom), h,
                                   r.get(LayoutAttribute::CenterY), f.minY(), f.height());
      item->setFrame({{x, y}, {width, height}});
    }
  }
}

// Tries the intrinsic size, then the view's own fixed height, and last the space its visible
// subviews need.
Size View::sizeThatFits(ProposedSize fitting) const {
  if (auto own = intrinsicContentSize()) return *own;
  std::optional<double> fixedW, fixedH;
  for (auto& c : constraints_)
    if (c->isActive() && &c->firstItem() == this && !c->secondItem()) {
      if (c->firstAttribute() == LayoutAttribute::Width) fixedW = c->constant();
      if (c->firstAttribute() == LayoutAttribute::Height) fixedH = c->constant();
    }
  double width = fixedW.value_or(fitting.width.value_or(frame_.width()));
  if (fixedH) return {width, *fixedH};
  // The height the subviews need: their top offset, their own height and the space below them.
  double needed = 0;
  bool any = false;
  for (auto& sub : subviews_) {
    if (sub->isHidden()) continue;
    std::optional<double> top, bottomMargin, height;
    for (auto& c : constraints_) {
      if (!c->isActive() || &c->firstItem() != sub.get()) continue;
      if (c->secondItem() == this && c->firstAttribute() == LayoutAttribute::Top) top = c->constant();
      // The margin is the negated constant: a bottom constraint of -12 leaves 12 below the
      // subview.
      if (c->secondItem() == this && c->firstAttribute() == LayoutAttribute::Bottom) bottomMargin = -c->constant();
      if (!c->secondItem() && c->firstAttribute() == LayoutAttribute::Height) height = c->constant();
    }
    if (!height) height = sub->sizeThatFits({width, std::nullopt}).height;
    // A top of 10, a height of 30 and a margin of 12 need 52, and the largest such sum wins.
    // Without a top constraint the subview's present position counts.
    needed = std::max(needed, top.value_or(sub->frame().minY()) + *height + bottomMargin.value_or(0));
    any = true;
  }
  // With no visible subviews there is nothing to measure, so the current height is kept.
  return {width, any ? needed : frame_.height()};
}

void View::sizeToFit() {
  Size s = sizeThatFits({});
  setFrame({frame_.origin, s});
}

Point View::convertToRoot(Point p) const {
  for (const View* v = this; v; v = v->superview_) {
    // For a view at 20 whose bounds origin is 30, the point 50 becomes 50 - 30 + 20 = 40 in the
    // parent's space.
    p = p - v->boundsOrigin() + v->frame_.origin;
  }
  return p;
}

View* View::hitTest(Point point) {
  if (hidden_ || alpha_ < 0.01 || !userInteraction_) return nullptr;
  if (!bounds().contains(point)) return nullptr;
  // Goes from the last subview, which is drawn on top, to the first. The bounds check above means
  // that a subview cannot be hit where it extends past this view.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if (View* hit = (*it)->hitTest(point + boundsOrigin() - (*it)->frame_.origin)) return hit;
  return this;
}

void View::draw(DisplayList& list, Point origin) const {
  if (hidden_ || alpha_ <= 0) return;
  Rect frame{origin, frame_.size};
  bool faded = alpha_ < 1;
  // Opacity, transform, shadow and clip nest, so each push needs its pop below, in reverse order
  // and under the same condition.
  if (faded) list.add(draw::PushOpacity{alpha_});
  bool scaled = scale_ != 1;
  if (scaled) list.add(draw::PushTransform{.scaleX = scale_, .scaleY = scale_, .anchor = frame.center()});
  bool shadowed = layer_.shadowOpacity > 0;
  if (shadowed)
    list.add(draw::PushShadow{layer_.shadowColor.opacity(layer_.shadowOpacity),
                              layer_.shadowRadius,
                              {layer_.shadowOffset.width, layer_.shadowOffset.height}});
  Shape shape = layerShape(layer_, frame);
  if (background_ && !background_->isClear()) list.add(draw::Fill{shape, *background_});
  if (layer_.gradient && !layer_.gradient->colors.empty()) {
    LinearGradient g{.startPoint = layer_.gradient->startPoint, .endPoint = layer_.gradient->endPoint, .bounds = frame};
    auto& colors = layer_.gradient->colors;
    // Spreads the colours evenly: three get stops at 0, 0.5 and 1. A single colour gets 0, which
    // avoids dividing by zero.
    for (std::size_t i = 0; i < colors.size(); ++i)
      g.stops.push_back({colors[i], colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1)});
    list.add(draw::Fill{shape, g});
  }
  if (layer_.masksToBounds) list.add(draw::PushClip{shape});
  drawContent(list, frame);
  for (auto& sub : subviews_) sub->draw(list, origin - boundsOrigin() + sub->frame_.origin);
  // The clip ends before the border is stroked, so it covers the content and subviews but does not
  // cut the border.
  if (layer_.masksToBounds) list.add(draw::PopClip{});
  if (layer_.borderWidth > 0)
    list.add(draw::Stroke{shape, layer_.borderColor, StrokeStyle{.lineWidth = layer_.borderWidth}});
  if (shadowed) list.add(draw::PopShadow{});
  if (scaled) list.add(draw::PopTransform{});
  if (faded) list.add(draw::PopOpacity{});
}

// Writes one line per view, indented by two spaces per level, with subviews below their parent in
// drawing order. A zero tag is left out.
std::string View::dump(int depth) const {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += className() + " (" + number(frame_.minX()) + "," + number(frame_.minY()) + "," + number(frame_.width()) +
          "," + number(frame_.height()) + ")";
  if (tag_) line += " tag=" + std::to_string(tag_);
  if (hidden_) line += " hidden";
  if (!accessibilityIdentifier_.empty()) line += " id=" + accessibilityIdentifier_;
  std::string extra = describe();
  if (!extra.empty()) line += " " + extra;
  line += "\n";
  for (auto& sub : subviews_) line += sub->dump(depth + 1);
  return line;
}

}  // namespace platform::ui::uikit
