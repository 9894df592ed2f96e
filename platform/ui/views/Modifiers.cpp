/*
 * Implements the view modifiers as nodes around a child, built by the detail functions at the end,
 * so a chain of modifiers becomes a chain of nested nodes. In layout a proposal goes inward,
 * changed on the way, and a size comes back; in drawing, effects put a push and a matching pop
 * around the child's commands. What must outlast an update, such as a running task or the last
 * value seen, lives in the node's primitive state rather than in the view. Lifecycle, task and
 * change actions are queued on the tree, not run in the middle of layout or an update.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Shapes.h"

namespace platform::ui {

namespace {

// A modifier around one view; those that propose and answer sizes their own way (padding, frames) build on it.
class SizingModifier : public Primitive {
public:
  explicit SizingModifier(AnyView child) : child_(std::move(child)) {}
  std::vector<AnyView> children() const override { return {child_}; }

protected:
  AnyView child_;
};

// A modifier around one view that lays it out as the view itself would be: its node answers every proposal
// with the view's answer.
class Wrapper : public SizingModifier {
public:
  using SizingModifier::SizingModifier;
  // Child 0 answers for this node, so subclasses need no sizeThatFits() of their own. It is final
  // because place() below hands the child the full bounds, which suits only a size the child gave
  // itself.
  std::optional<std::size_t> sizingChild() const final { return 0; }
  void place(Rect bounds, Node& node) const override {
    if (!node.children().empty()) node.child(0).place(bounds);
  }
};

// Takes the first child without testing that there is one, unlike Wrapper::place().
Node& only(Node& node) { return node.child(0); }

// A missing length stays missing, so the child can still answer its ideal size; a given one stops
// at zero, so 10 less 24 is 0.
std::optional<double> shrink(std::optional<double> v, double by) {
  if (!v) return v;
  return std::max(0.0, *v - by);
}

class PaddingView final : public SizingModifier {
public:
  PaddingView(AnyView child, EdgeInsets insets) : SizingModifier(std::move(child)), insets_(insets) {}
  std::string typeName() const override { return "Padding"; }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = only(node).measure({shrink(p.width, insets_.horizontal()), shrink(p.height, insets_.vertical())});
    // The floor matters for negative insets: a child 10 wide with horizontal insets of -16 in
    // total answers 0, not -6.
    return {std::max(0.0, s.width + insets_.horizontal()), std::max(0.0, s.height + insets_.vertical())};
  }
  void place(Rect b, Node& node) const override {
    // The bounds may differ from the last proposal, so the child is measured again with what the
    // insets leave. It then gets the size it answered, at the leading top corner, and is not
    // stretched to fill the rest.
    Size s = only(node).measure(
        {std::max(0.0, b.width() - insets_.horizontal()), std::max(0.0, b.height() - insets_.vertical())});
    only(node).place({{b.minX() + insets_.leading, b.minY() + insets_.top}, s});
  }
  std::string describe(const Node&) const override {
    char buf[96];
    std::snprintf(buf, sizeof buf, "insets=(%g,%g,%g,%g)", insets_.top, insets_.leading, insets_.bottom,
                  insets_.trailing);
    return buf;
  }

private:
  EdgeInsets insets_;
};

// The alignment is a fraction of the spare space: a child 40 wide in bounds of 100 at 0.5 starts
// 30 in. For a child larger than the bounds the spare space is negative, so at 0.5 it sticks out
// equally on both sides.
void placeAligned(Node& child, Size childSize, Rect bounds, Alignment a) {
  child.place({{bounds.minX() + (bounds.width() - childSize.width) * a.horizontal,
                bounds.minY() + (bounds.height() - childSize.height) * a.vertical},
               childSize});
}

// A given side replaces the offer on the way in and the child's answer on the way out. With width
// 100 and no height, an offer of 300 by 200 reaches the child as 100 by 200; if the child answers
// 120 by 50, the frame is 100 by 50.
class FixedFrameView final : public SizingModifier {
public:
  FixedFrameView(AnyView child, std::optional<double> w, std::optional<double> h, Alignment a)
      : SizingModifier(std::move(child)), width_(w), height_(h), alignment_(a) {}
  std::string typeName() const override { return "Frame"; }
  // True for the sides left open. It must agree with childOffer() and sizeThatFits(), which ignore
  // the offer on a fixed side.
  OfferReads offerReads(const Node&) const override { return {!width_, !height_}; }
  ProposedSize childOffer(ProposedSize p) const { return {width_ ? width_ : p.width, height_ ? height_ : p.height}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = only(node).measure(childOffer(p));
    return {width_.value_or(s.width), height_.value_or(s.height)};
  }
  void place(Rect b, Node& node) const override {
    placeAligned(only(node), only(node).measure(childOffer(ProposedSize::of(b.size))), b, alignment_);
  }

private:
  std::optional<double> width_, height_;
  Alignment alignment_;
};

// Bounds the offer before the child sees it, then works out its own size from the same offer, the
// limits and the child's answer. The child may end up smaller or larger than the frame and is
// aligned in it.
class FlexibleFrameView final : public SizingModifier {
public:
  FlexibleFrameView(AnyView child, const FrameOptions& o) : SizingModifier(std::move(child)), o_(o) {}
  std::string typeName() const override { return "Frame"; }

  // With no offer the ideal length is passed on as it is, even if that too is missing. The minimum
  // is applied last, so it wins over a smaller maximum: an offer of 50 with limits 80 and 60
  // becomes 80.
  static std::optional<double> clampOffer(std::optional<double> offer, std::optional<double> ideal,
                                          std::optional<double> lo, std::optional<double> hi) {
    if (!offer) return ideal;
    double v = *offer;
    if (hi) v = std::min(v, *hi);
    if (lo) v = std::max(v, *lo);
    return v;
  }
  ProposedSize childOffer(ProposedSize p) const {
    return {clampOffer(p.width, o_.idealWidth, o_.minWidth, o_.maxWidth),
            clampOffer(p.height, o_.idealHeight, o_.minHeight, o_.maxHeight)};
  }
  // With only a maximum of 200 and a child of 80, the limits are 80 and 200, so offers of 300, 150
  // and 50 give 200, 150 and 80. An infinite maximum therefore fills any offer larger than the
  // child.
  static double answer(std::optional<double> offer, std::optional<double> ideal, double child, std::optional<double> lo,
                       std::optional<double> hi) {
    // A missing bound is the child's size; a given maximum wins over a larger child.
    double upper = hi ? *hi : std::max(child, lo.value_or(child));
    double lower = lo ? *lo : std::min(child, upper);
    // Keeps the limits in order for std::clamp when the minimum exceeds the maximum; the minimum
    // wins, as in clampOffer().
    upper = std::max(upper, lower);
    double wanted = offer ? *offer : ideal.value_or(child);
    if (!offer && !ideal) wanted = child;
    return std::clamp(wanted, lower, upper);
  }
  Size sizeAnswer(ProposedSize p, Size child) const {
    return {answer(p.width, o_.idealWidth, child.width, o_.minWidth, o_.maxWidth),
            answer(p.height, o_.idealHeight, child.height, o_.minHeight, o_.maxHeight)};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    return sizeAnswer(p, only(node).measure(childOffer(p)));
  }
  void place(Rect b, Node& node) const override {
    placeAligned(only(node), only(node).measure(childOffer(ProposedSize::of(b.size))), b, o_.alignment);
  }

private:
  FrameOptions o_;
};

// Withdraws the offer on the chosen axes, so the child answers its ideal length there even if less
// space was offered, and the node reports that length as its own.
class FixedSizeView final : public SizingModifier {
public:
  FixedSizeView(AnyView child, bool h, bool v) : SizingModifier(std::move(child)), h_(h), v_(v) {}
  std::string typeName() const override { return "FixedSize"; }
  ProposedSize offer(ProposedSize p) const {
    if (h_) p.width.reset();
    if (v_) p.height.reset();
    return p;
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override { return only(node).measure(offer(p)); }
  void place(Rect b, Node& node) const override {
    // Goes through the same offer() as sizing, so the child keeps its ideal length when the bounds
    // are smaller, and what sticks out is spread evenly around the centre.
    placeAligned(only(node), only(node).measure(offer(ProposedSize::of(b.size))), b, alignment::center);
  }

private:
  bool h_, v_;
};

// Only carries the number for a container that asks for it; size and placement stay those of the
// child.
class PriorityView final : public Wrapper {
public:
  PriorityView(AnyView child, double priority) : Wrapper(std::move(child)), priority_(priority) {}
  std::string typeName() const override { return "LayoutPriority"; }
  std::optional<double> layoutPriority() const override { return priority_; }

private:
  double priority_;
};

class AspectRatioView final : public SizingModifier {
public:
  AspectRatioView(AnyView child, std::optional<double> ratio, ContentModeOption mode)
      : SizingModifier(std::move(child)), ratio_(ratio), mode_(mode) {}
  std::string typeName() const override { return "AspectRatio"; }
  // Turns any proposal into one with the wanted ratio. Both sizing and placing use it, so the
  // child is asked the same way in each.
  ProposedSize offer(ProposedSize p, Node& node) const {
    double ratio = ratio_.value_or(0);
    // Without a positive ratio the child's own ideal width / height is used, or 1 if that ideal
    // has no height to divide by.
    if (ratio <= 0) {
      Size ideal = only(node).measure({});
      ratio = ideal.height > 0 ? ideal.width / ideal.height : 1;
    }
    bool w = p.width && std::isfinite(*p.width), h = p.height && std::isfinite(*p.height);
    if (w && h) {
      double byWidth = *p.width / ratio;
      // With ratio 2 and an offer of 100 by 100, byWidth is 50. Fit keeps the width and offers 100
      // by 50; Fill must cover the height too and offers 200 by 100.
      bool fitWidth = mode_ == ContentModeOption::Fit ? byWidth <= *p.height : byWidth >= *p.height;
      return fitWidth ? ProposedSize{*p.width, byWidth} : ProposedSize{*p.height * ratio, *p.height};
    }
    // One finite side decides the other. An infinite side counts as missing, as it could only give
    // another infinite one.
    if (w) return {*p.width, *p.width / ratio};
    if (h) return {*p.height * ratio, *p.height};
    // With no finite side, the child's ideal width is kept and the height follows from the ratio.
    Size ideal = only(node).measure({});
    return {ideal.width, ideal.width / ratio};
  }
  // The node answers the child's size, not the offer, so a child that ignores its offer need not
  // come out at the ratio.
  Size sizeThatFits(ProposedSize p, Node& node) const override { return only(node).measure(offer(p, node)); }
  void place(Rect b, Node& node) const override {
    placeAligned(only(node), only(node).measure(offer(ProposedSize::of(b.size), node)), b, alignment::center);
  }

private:
  std::optional<double> ratio_;
  ContentModeOption mode_;
};

// overlay() and background(): the secondary view takes the primary's size and never changes the layout.
class LayeredView final : public Primitive {
public:
  LayeredView(AnyView primary, AnyView secondary, Alignment a, bool behind)
      : primary_(std::move(primary)), secondary_(std::move(secondary)), alignment_(a), behind_(behind) {}
  std::string typeName() const override { return behind_ ? "Background" : "Overlay"; }
  // Children in drawing order: the background first.
  std::vector<AnyView> children() const override {
    return behind_ ? std::vector<AnyView>{secondary_, primary_} : std::vector<AnyView>{primary_, secondary_};
  }
  // The primary is child 1 for a background and child 0 for an overlay. This index, sizingChild(),
  // primary() and secondary() all depend on the order in children() and must change with it.
  std::optional<std::size_t> priorityChild() const override { return behind_ ? 1 : 0; }
  std::optional<std::size_t> sizingChild() const override { return behind_ ? 1 : 0; }
  Node& primary(Node& node) const { return node.child(behind_ ? 1 : 0); }
  Node& secondary(Node& node) const { return node.child(behind_ ? 0 : 1); }
  void place(Rect b, Node& node) const override {
    primary(node).place(b);
    // The secondary is offered the primary's size but keeps its own answer, so a small one is
    // aligned within the bounds and a larger one may stick out of them.
    Size second = secondary(node).measure(ProposedSize::of(b.size));
    placeAligned(secondary(node), second, b, alignment_);
  }

private:
  AnyView primary_, secondary_;
  Alignment alignment_;
  bool behind_;
};

class SafeAreaView final : public Wrapper {
public:
  SafeAreaView(AnyView child, SafeAreaRegions regions, Edge edges)
      : Wrapper(std::move(child)), regions_(regions), edges_(edges) {}
  std::string typeName() const override { return "IgnoresSafeArea"; }
  // The same size grows or not depending on where the bounds lie against the safe area, so knowing
  // the size is not enough.
  bool placesByPosition(const Node&) const override { return true; }
  void place(Rect b, Node& node) const override {
    // Grows into the safe area on the chosen edges the view touches.
    const ViewTree& tree = node.tree();
    Rect safe = tree.safeRect();
    Size window = tree.windowSize();
    bool container = (std::uint8_t(regions_) & std::uint8_t(SafeAreaRegions::Container)) != 0;
    bool keyboard = (std::uint8_t(regions_) & std::uint8_t(SafeAreaRegions::Keyboard)) != 0;
    // Ignoring only the keyboard reaches down to the window's own inset; only the container, to the keyboard.
    double keyboardTop = window.height - tree.keyboardHeight();
    double containerBottom = window.height - tree.containerSafeArea().bottom;
    // In a window 800 high with a bottom inset of 34 and a keyboard of 300, ignoring both reaches
    // 800, only the keyboard 766, and only the container 500.
    double bottom = container && keyboard ? window.height : keyboard ? containerBottom : keyboardTop;
    // Half a point of slack, so a small rounding difference does not make a view on the safe edge
    // count as away from it.
    constexpr double touch = 0.5;
    double minX = b.minX(), minY = b.minY(), maxX = b.maxX(), maxY = b.maxY();
    // The min and max calls only ever grow the frame, so a view already past the target keeps its
    // edge. Top, leading and trailing need the container region; the bottom moves for either one,
    // since the keyboard takes its space there.
    if (container && (edges_ & Top) && minY <= safe.minY() + touch) minY = std::min(minY, 0.0);
    if ((edges_ & Bottom) && maxY >= safe.maxY() - touch) maxY = std::max(maxY, bottom);
    if (container && (edges_ & Leading) && minX <= safe.minX() + touch) minX = std::min(minX, 0.0);
    if (container && (edges_ & Trailing) && maxX >= safe.maxX() - touch) maxX = std::max(maxX, window.width);
    Rect grown{{minX, minY}, {maxX - minX, maxY - minY}};
    if (grown == b) {
      only(node).place(b);
      return;
    }
    // The child is measured for the grown size first, so its content is laid out for the frame it
    // is about to get.
    only(node).measure(ProposedSize::of(grown.size));
    only(node).place(grown);
  }

private:
  SafeAreaRegions regions_;
  Edge edges_;
};

// The child is still measured and placed, so it keeps its space in the layout; only its drawing
// and its touches are switched off.
class HiddenView final : public Wrapper {
public:
  using Wrapper::Wrapper;
  std::string typeName() const override { return "Hidden"; }
  void draw(Node&, DisplayList&) const override {}
  bool allowsHitTesting() const override { return false; }
};

// Affects drawing and the mapping of points but not layout: the node keeps the child's
// untransformed frame, so its neighbours stay where they are.
class TransformView final : public Wrapper {
public:
  TransformView(AnyView child, draw::PushTransform t, UnitPoint anchor)
      : Wrapper(std::move(child)), transform_(t), anchor_(anchor) {}
  std::string typeName() const override {
    return transform_.rotation != 0                             ? "Rotation"
           : (transform_.scaleX != 1 || transform_.scaleY != 1) ? "Scale"
                                                                : "Offset";
  }
  void draw(Node& node, DisplayList& list) const override {
    draw::PushTransform t = transform_;
    // The anchor is a fraction of the frame, so the actual point is known only after placement and
    // is filled in on a copy for each draw.
    t.anchor = anchor(node);
    list.add(t);
    only(node).draw(list);
    list.add(draw::PopTransform{});
  }
  // Scales and then rotates about the anchor, and translates last. With the anchor at (50,50) and
  // a scale of 2, the point (60,50) goes to (70,50).
  Point fromChildSpace(const Node& node, Point p) const override {
    Point a = anchor(node);
    double x = (p.x - a.x) * transform_.scaleX, y = (p.y - a.y) * transform_.scaleY;
    double c = std::cos(transform_.rotation), s = std::sin(transform_.rotation);
    return {a.x + transform_.translation.x + c * x - s * y, a.y + transform_.translation.y + s * x + c * y};
  }
  // Undoes fromChildSpace() in the opposite order: translation, rotation by the negative angle,
  // then scale. With the anchor at (50,50) and a scale of 2, (70,50) comes back as (60,50). A
  // change to one function needs the matching change in the other.
  Point toChildSpace(const Node& node, Point p) const override {
    Point a = anchor(node);
    double x = p.x - a.x - transform_.translation.x, y = p.y - a.y - transform_.translation.y;
    double c = std::cos(transform_.rotation), s = std::sin(transform_.rotation);
    double rx = c * x + s * y, ry = -s * x + c * y;
    // A view scaled to nothing covers no points.
    if (std::abs(transform_.scaleX) < 1e-9 || std::abs(transform_.scaleY) < 1e-9) return {kInfinity, kInfinity};
    return {a.x + rx / transform_.scaleX, a.y + ry / transform_.scaleY};
  }
  std::string describe(const Node&) const override {
    char buf[96];
    std::snprintf(buf, sizeof buf, "translate=(%g,%g) scale=(%g,%g) rotate=%g", transform_.translation.x,
                  transform_.translation.y, transform_.scaleX, transform_.scaleY, transform_.rotation);
    return buf;
  }

private:
  // A frame of 200 by 100 at (10,20) with the anchor (0.5,0.5) gives the point (110,70).
  Point anchor(const Node& node) const {
    Rect f = node.frame();
    return {f.minX() + f.width() * anchor_.x, f.minY() + f.height() * anchor_.y};
  }
  draw::PushTransform transform_;
  UnitPoint anchor_;
};

class OpacityView final : public Wrapper {
public:
  // Clamping also lets the test in draw() treat a value above 1 as fully opaque.
  OpacityView(AnyView child, double opacity) : Wrapper(std::move(child)), opacity_(std::clamp(opacity, 0.0, 1.0)) {}
  std::string typeName() const override { return "Opacity"; }
  void draw(Node& node, DisplayList& list) const override {
    // A fully opaque child is drawn straight into the list, which saves the push and pop.
    if (opacity_ >= 1) return only(node).draw(list);
    list.add(draw::PushOpacity{opacity_});
    only(node).draw(list);
    list.add(draw::PopOpacity{});
  }
  std::string describe(const Node&) const override {
    char buf[32];
    std::snprintf(buf, sizeof buf, "opacity=%g", opacity_);
    return buf;
  }

private:
  double opacity_;
};

class ShadowView final : public Wrapper {
public:
  ShadowView(AnyView child, ShadowOptions o) : Wrapper(std::move(child)), o_(std::move(o)) {}
  std::string typeName() const override { return "Shadow"; }
  void draw(Node& node, DisplayList& list) const override {
    // The push and its pop must stay paired around the child; without the pop, whatever is drawn
    // next would fall under the shadow as well.
    list.add(draw::PushShadow{o_.color, o_.radius, {o_.x, o_.y}});
    only(node).draw(list);
    list.add(draw::PopShadow{});
  }

private:
  ShadowOptions o_;
};

class ColorFilterView final : public Wrapper {
public:
  ColorFilterView(AnyView child, draw::PushColorFilter filter) : Wrapper(std::move(child)), filter_(filter) {}
  std::string typeName() const override { return "ColorFilter"; }
  void draw(Node& node, DisplayList& list) const override {
    list.add(filter_);
    only(node).draw(list);
    list.add(draw::PopColorFilter{});
  }
  std::string describe(const Node&) const override {
    // Every kind other than Invert is described as a multiply, so a further kind would need its
    // own branch.
    if (filter_.kind == draw::PushColorFilter::Kind::Invert) return "invert";
    return "multiply=" + filter_.color.hexString();
  }

private:
  draw::PushColorFilter filter_;
};

class ClipView final : public Wrapper {
public:
  ClipView(AnyView child, ShapeSpec shape) : Wrapper(std::move(child)), shape_(std::move(shape)) {}
  std::string typeName() const override { return "Clip"; }
  // Both this and draw() take the outline from the node's current frame, so touches and pixels are
  // cut to the same shape after the frame changes.
  std::optional<Shape> hitArea(const Node& node) const override { return shape_.outline(node.frame()); }
  void draw(Node& node, DisplayList& list) const override {
    list.add(draw::PushClip{shape_.outline(node.frame())});
    only(node).draw(list);
    list.add(draw::PopClip{});
  }
  std::string describe(const Node& node) const override {
    char buf[48];
    std::snprintf(buf, sizeof buf, "radius=%g", shape_.outline(node.frame()).cornerRadius);
    return buf;
  }

private:
  ShapeSpec shape_;
};

class MaskView final : public Primitive {
public:
  MaskView(AnyView content, AnyView mask) : content_(std::move(content)), mask_(std::move(mask)) {}
  std::string typeName() const override { return "Mask"; }
  std::vector<AnyView> children() const override { return {content_, mask_}; }
  // The content alone decides the size; the mask never affects the layout around it.
  std::optional<std::size_t> sizingChild() const override { return 0; }
  void place(Rect b, Node& node) const override {
    node.child(0).place(b);
    // The mask is offered the content's size, and one that answers smaller or larger is centred on
    // it.
    placeAligned(node.child(1), node.child(1).measure(ProposedSize::of(b.size)), b, alignment::center);
  }
  void draw(Node& node, DisplayList& list) const override {
    // The mask draws into a list of its own, so its commands do not show up in the main one; the
    // push command then shares ownership of that list. It takes the outer list's size so both
    // cover the same area.
    auto mask = std::make_shared<DisplayList>();
    mask->size = list.size;
    node.child(1).draw(*mask);
    list.add(draw::PushMask{mask});
    node.child(0).draw(list);
    list.add(draw::PopMask{});
  }

private:
  AnyView content_, mask_;
};

// Counts as content itself and gives the shape's outline as its hit area. Unlike ClipView it
// pushes no clip, so what is drawn stays uncut.
class ContentShapeView final : public Wrapper {
public:
  ContentShapeView(AnyView child, ShapeSpec shape) : Wrapper(std::move(child)), shape_(std::move(shape)) {}
  std::string typeName() const override { return "ContentShape"; }
  bool hitsContent(const Node&) const override { return true; }
  std::optional<Shape> hitArea(const Node& node) const override { return shape_.outline(node.frame()); }

private:
  ShapeSpec shape_;
};

class HitTestingView final : public Wrapper {
public:
  HitTestingView(AnyView child, bool enabled) : Wrapper(std::move(child)), enabled_(enabled) {}
  std::string typeName() const override { return "AllowsHitTesting"; }
  bool allowsHitTesting() const override { return enabled_; }

private:
  bool enabled_;
};

class EnvironmentView final : public Wrapper {
public:
  EnvironmentView(AnyView child, std::function<void(EnvironmentValues&)> change)
      : Wrapper(std::move(child)), change_(std::move(change)) {}
  std::string typeName() const override { return "Environment"; }
  // The function is called without a test, so it must not be empty.
  void adjustEnvironment(EnvironmentEdit& e) const override { change_(e.edit()); }

private:
  std::function<void(EnvironmentValues&)> change_;
};

class EnvironmentValueView final : public Wrapper {
public:
  EnvironmentValueView(AnyView child, std::shared_ptr<const EnvironmentValueChange> change)
      : Wrapper(std::move(child)), change_(std::move(change)) {}
  std::string typeName() const override { return "Environment"; }
  // Passes the shared change object on to the edit instead of changing the values here, which is
  // how it differs from EnvironmentView.
  void adjustEnvironment(EnvironmentEdit& e) const override { e.apply(change_); }

private:
  std::shared_ptr<const EnvironmentValueChange> change_;
};

class IdentityView final : public Wrapper {
public:
  IdentityView(AnyView child, std::string id) : Wrapper(std::move(child)), id_(std::move(id)) {}
  std::string typeName() const override { return "Identity"; }
  // The returned view points into id_, so it must not be kept longer than this primitive.
  std::string_view identity() const override { return id_; }
  std::string describe(const Node&) const override { return "id=" + id_; }

private:
  std::string id_;
};

// Whether a view placed at `b` inside a lazy container is in the visible area (the innermost scroll view's,
// else the window), so it appears now.
bool inView(Node& node, Rect b) {
  auto& viewports = node.tree().viewportStack();
  Rect visible = viewports.empty() ? Rect{{0, 0}, node.tree().windowSize()} : viewports.back();
  // An empty rectangle may fail an overlap test, so its origin is tested too; otherwise a view
  // without width or height might never appear.
  if (b.size.width == 0 || b.size.height == 0) return visible.contains(b.origin) || visible.intersects(b);
  return visible.intersects(b);
}

class LifecycleView final : public Wrapper {
public:
  LifecycleView(AnyView child, std::function<void()> appear, std::function<void()> disappear)
      : Wrapper(std::move(child)), appear_(std::move(appear)), disappear_(std::move(disappear)) {}
  std::string typeName() const override { return appear_ ? "OnAppear" : "OnDisappear"; }
  // Whether the view is in view: from its mount, or inside a lazy container once first placed in view; not
  // while a page covers it.
  static bool& appeared(Node& node) { return node.primitiveState().get<bool>(); }
  // Inside a lazy container it appears once placed in view.
  bool placesByPosition(const Node& node) const override {
    // Position matters only while the view waits for its first appearance in a lazy container;
    // once the flag is set, this turns false.
    const bool* shown = node.primitiveState().find<bool>();
    return node.environment().insideLazyContainer && !(shown && *shown);
  }
  void didMount(Node& node) const override {
    // Outside a lazy container, mounting counts as appearing. Inside one, place() decides, and on
    // a covered page the flag stays false until the page is uncovered.
    if (node.environment().insideLazyContainer || isOnCoveredPage(node.environment())) return;
    setAppeared(node, true);
  }
  // A page pushed over this view's page takes it off screen; popping that page brings it back (a lazy
  // container's view comes back once placed in view).
  void didUpdate(Node& node, const Primitive* previous) const override {
    // Without a previous view this is the first build, which didMount() takes care of.
    if (!previous) return;
    // The covered state is compared with the stored flag, so an action is queued on a change
    // between the two and not on each update.
    const bool covered = isOnCoveredPage(node.environment());
    if (covered && appeared(node))
      setAppeared(node, false);
    else if (!covered && !appeared(node) && !node.environment().insideLazyContainer)
      setAppeared(node, true);
  }
  void place(Rect b, Node& node) const override {
    Wrapper::place(b, node);
    // The flag is not cleared when the view scrolls out, so scrolling back does not repeat the
    // appear action as long as the node exists.
    if (appeared(node) || !node.environment().insideLazyContainer || isOnCoveredPage(node.environment()) ||
        !inView(node, b))
      return;
    setAppeared(node, true);
  }
  void willUnmount(Node& node) const override {
    // Only a view that counts as appeared is told that it disappears, so one already taken off
    // screen by a covering page is not told twice.
    if (appeared(node) && disappear_) node.tree().enqueue(disappear_);
  }

private:
  // The flag is set even if the matching action is empty, because a view may have just one of the
  // two and the other checks still depend on the flag.
  void setAppeared(Node& node, bool shown) const {
    appeared(node) = shown;
    const auto& action = shown ? appear_ : disappear_;
    if (action) node.tree().enqueue(action);
  }

  std::function<void()> appear_, disappear_;
};

class TaskView final : public Wrapper {
public:
  TaskView(AnyView child, std::string id, std::function<void(const CancellationToken&)> action)
      : Wrapper(std::move(child)), id_(std::move(id)), action_(std::move(action)) {}
  std::string typeName() const override { return "Task"; }
  // The record of the current run, kept in the node's state. An empty state means that no task has
  // been started for this node.
  struct Running {
    std::string id;
    CancellationToken token;
  };
  void start(Node& node) const {
    Running running{id_, {}};
    node.primitiveState().set(running);
    auto action = action_;
    // The closure holds copies of the action and the token, not the view or the node, so it can
    // run after both are gone. It tests the token first, so a task cancelled while it waits in the
    // queue never begins.
    node.tree().enqueue([action, token = running.token] {
      if (!token.isCancelled()) action(token);
    });
  }
  // Inside a lazy container the task starts when the view first comes into view.
  bool placesByPosition(const Node& node) const override {
    // True only until the task has been started, since start() fills the state.
    return node.environment().insideLazyContainer && node.primitiveState().empty();
  }
  void didMount(Node& node) const override {
    if (!node.environment().insideLazyContainer) start(node);
  }
  void place(Rect b, Node& node) const override {
    Wrapper::place(b, node);
    // The state stays filled after the first start, so scrolling away and back does not start the
    // task again.
    if (!node.primitiveState().empty() || !node.environment().insideLazyContainer || !inView(node, b)) return;
    start(node);
  }
  void didUpdate(Node& node, const Primitive* previous) const override {
    if (!previous) return;
    auto* running = node.primitiveState().find<Running>();
    // A new id means new work. The old token is cancelled first because start() replaces the
    // record that holds it. With the same id the run goes on with the action it started with, even
    // if the new view brings another closure.
    if (running && running->id != id_) {
      running->token.cancel();
      start(node);
    }
  }
  void willUnmount(Node& node) const override {
    // Cancelling only marks the token; an action already under way has to look at it and stop by
    // itself.
    if (auto* running = node.primitiveState().find<Running>()) running->token.cancel();
  }

private:
  std::string id_;
  std::function<void(const CancellationToken&)> action_;
};

class ChangeView final : public Wrapper {
public:
  ChangeView(AnyView child, std::any value, std::function<bool(const std::any&, const std::any&)> equal,
             std::function<void(const std::any&)> action)
      : Wrapper(std::move(child)), value_(std::move(value)), equal_(std::move(equal)), action_(std::move(action)) {}
  std::string typeName() const override { return "OnChange"; }
  // The value last seen, kept on the node so that each new view can be compared with it.
  struct LastValue {
    std::any value;
  };
  void didUpdate(Node& node, const Primitive* previous) const override {
    auto* last = node.primitiveState().find<LastValue>();
    // The first update only records the value, so the action is not called for the value a view
    // starts with.
    if (!previous || !last) {
      node.primitiveState().set(LastValue{value_});
      return;
    }
    // The comparison comes from the caller, because std::any has no equality of its own.
    if (equal_(last->value, value_)) return;
    last->value = value_;
    // The call takes its own copies, so it does not depend on this view still being there. Each
    // call carries the value it was queued for: going from 1 to 2 to 3 queues one call with 2 and
    // one with 3.
    node.tree().enqueue([action = action_, value = value_] { action(value); });
  }

private:
  std::any value_;
  std::function<bool(const std::any&, const std::any&)> equal_;
  std::function<void(const std::any&)> action_;
};

class ReceiveView final : public Wrapper {
public:
  ReceiveView(AnyView child, const void* source, std::shared_ptr<void> action,
              std::function<Subscription(detail::ReceiveAction)> subscribe)
      : Wrapper(std::move(child)), source_(source), action_(std::move(action)), subscribe_(std::move(subscribe)) {}
  std::string typeName() const override { return "OnReceive"; }
  // The live subscription with the source it belongs to. The latest field is a box shared with the
  // subscriber, so its content can be replaced while the subscription stays as it is.
  struct Receiving {
    const void* source = nullptr;
    detail::ReceiveAction latest;
    std::shared_ptr<Subscription> subscription;
  };
  void didUpdate(Node& node, const Primitive*) const override {
    auto* receiving = node.primitiveState().find<Receiving>();
    // With the same source only the action in the box is swapped. The subscription then calls the
    // newest closure, and no value is missed through subscribing again.
    if (receiving && receiving->source == source_) {
      *receiving->latest = action_;
      return;
    }
    // The old subscription is let go before the new one is made, so a change of source does not
    // hold both at once.
    if (receiving) receiving->subscription.reset();
    // The box is filled before subscribing, so a source that sends a value at once already finds
    // an action in it.
    Receiving fresh{source_, std::make_shared<std::shared_ptr<void>>(action_), nullptr};
    fresh.subscription = std::make_shared<Subscription>(subscribe_(fresh.latest));
    node.primitiveState().set(std::move(fresh));
  }
  // Clearing the state drops its hold on the subscription when the view goes away.
  void willUnmount(Node& node) const override { node.primitiveState().reset(); }

private:
  // Used only as an address to compare; it is never read through here.
  const void* source_;
  std::shared_ptr<void> action_;
  std::function<Subscription(detail::ReceiveAction)> subscribe_;
};

}  // namespace

GestureView::GestureView(AnyView child, GestureSpec gesture, int priority)
    : child_(std::move(child)), gesture_(std::move(gesture)), priority_(priority) {}
std::string GestureView::typeName() const {
  // Everything but a drag, a long press included, goes by the tap name.
  return gesture_.kind == GestureSpec::Kind::Drag ? "DragGesture" : "TapGesture";
}
std::vector<AnyView> GestureView::children() const { return {child_}; }
// Wrapper is local to this file and not a base of this class, so the bounds are handed on to the
// child here.
void GestureView::place(Rect b, Node& node) const { only(node).place(b); }

AccessibilityView::AccessibilityView(AnyView child, std::string identifier, std::string label)
    : child_(std::move(child)), identifier_(std::move(identifier)), label_(std::move(label)) {}
std::vector<AnyView> AccessibilityView::children() const { return {child_}; }
void AccessibilityView::place(Rect b, Node& node) const { only(node).place(b); }
std::string AccessibilityView::describe(const Node&) const {
  // The identifier wins when both are set; the label is described only if there is no identifier.
  return identifier_.empty() ? "label=\"" + label_ + "\"" : "identifier=" + identifier_;
}

namespace detail {

// Creates the primitive V from the forwarded arguments and wraps it; V has to be named by the
// caller, as it cannot be deduced.
template <class V, class... A>
AnyView make(A&&... args) {
  return AnyView(std::make_shared<V>(std::forward<A>(args)...));
}

AnyView padding(const AnyView& v, EdgeInsets insets) { return make<PaddingView>(v, insets); }
AnyView frame(const AnyView& v, const FrameOptions& o) {
  AnyView out = v;
  // The fixed frame goes inside the flexible one. With width 100 and maxWidth 300, the child is
  // offered 100, and the resulting frame of 100 is aligned within the outer one. With no size
  // option set, the view comes back without a wrapper.
  if (o.width || o.height) out = make<FixedFrameView>(out, o.width, o.height, o.alignment);
  if (o.minWidth || o.idealWidth || o.maxWidth || o.minHeight || o.idealHeight || o.maxHeight)
    out = make<FlexibleFrameView>(out, o);
  return out;
}
AnyView fixedSize(const AnyView& v, bool h, bool vert) { return make<FixedSizeView>(v, h, vert); }
AnyView layoutPriority(const AnyView& v, double p) { return make<PriorityView>(v, p); }
AnyView aspectRatio(const AnyView& v, std::optional<double> r, ContentModeOption m) {
  return make<AspectRatioView>(v, r, m);
}
AnyView overlay(const AnyView& v, const AnyView& content, Alignment a, bool behind) {
  return make<LayeredView>(v, content, a, behind);
}
AnyView ignoresSafeArea(const AnyView& v, SafeAreaRegions regions, Edge edges) {
  return make<SafeAreaView>(v, regions, edges);
}
AnyView hidden(const AnyView& v) { return make<HiddenView>(v); }
AnyView transform(const AnyView& v, draw::PushTransform t, UnitPoint anchor) {
  return make<TransformView>(v, t, anchor);
}
AnyView opacity(const AnyView& v, double value) { return make<OpacityView>(v, value); }
AnyView shadow(const AnyView& v, const ShadowOptions& o) { return make<ShadowView>(v, o); }
AnyView colorFilter(const AnyView& v, const draw::PushColorFilter& filter) { return make<ColorFilterView>(v, filter); }
AnyView clipShape(const AnyView& v, const ShapeSpec& shape) { return make<ClipView>(v, shape); }
// Clips to the rectangle shape's outline, so it shares drawing and hit testing with clipShape()
// and cornerRadius().
AnyView clipped(const AnyView& v) { return make<ClipView>(v, Rectangle()); }
AnyView cornerRadius(const AnyView& v, double radius) { return make<ClipView>(v, RoundedRectangle(radius)); }
AnyView mask(const AnyView& v, const AnyView& m) { return make<MaskView>(v, m); }
AnyView contentShape(const AnyView& v, const ShapeSpec& shape) { return make<ContentShapeView>(v, shape); }
AnyView allowsHitTesting(const AnyView& v, bool enabled) { return make<HitTestingView>(v, enabled); }
AnyView environment(const AnyView& v, std::function<void(EnvironmentValues&)> change) {
  return make<EnvironmentView>(v, std::move(change));
}
AnyView environmentValue(const AnyView& v, std::shared_ptr<const EnvironmentValueChange> change) {
  return make<EnvironmentValueView>(v, std::move(change));
}
AnyView identity(const AnyView& v, const std::string& id) { return make<IdentityView>(v, id); }
AnyView accessibility(const AnyView& v, std::string identifier, std::string label) {
  return make<AccessibilityView>(v, std::move(identifier), std::move(label));
}
// Either function may be empty; LifecycleView tests them before queueing.
AnyView lifecycle(const AnyView& v, std::function<void()> appear, std::function<void()> disappear) {
  return make<LifecycleView>(v, std::move(appear), std::move(disappear));
}
AnyView task(const AnyView& v, std::string id, std::function<void(const CancellationToken&)> action) {
  return make<TaskView>(v, std::move(id), std::move(action));
}
AnyView onChange(const AnyView& v, std::any value, std::function<bool(const std::any&, const std::any&)> equal,
                 std::function<void(const std::any&)> action) {
  return make<ChangeView>(v, std::move(value), std::move(equal), std::move(action));
}
AnyView onReceive(const AnyView& v, const void* source, std::shared_ptr<void> action,
                  std::function<Subscription(detail::ReceiveAction)> subscribe) {
  return make<ReceiveView>(v, source, std::move(action), std::move(subscribe));
}
AnyView focused(const AnyView& v, const FocusBinding& binding) {
  // Appends to the list instead of replacing it, so bindings set by outer calls stay in force for
  // the views below.
  return environment(v, [binding](EnvironmentValues& e) { e.focusBindings.push_back(binding); });
}
AnyView tapGesture(const AnyView& v, int count, std::function<void()> action) {
  // A shorthand for gesture() with a tap and priority 0.
  return make<GestureView>(v, TapGesture(count).onEnded(std::move(action)), 0);
}
AnyView gesture(const AnyView& v, const GestureSpec& g, int priority) { return make<GestureView>(v, g, priority); }

}  // namespace detail

}  // namespace platform::ui
