/*
 * Turns a shape description into an outline for a given rect, and wraps it in a leaf view that
 * fills or strokes that outline. The fill, stroke and makeView calls, the colour view and the
 * gradient views all end in the same view class, differing only in the paint and stroke they hand
 * it. Nothing is computed until drawing or describing, when the outline is built from the node's
 * current frame and a missing paint is taken from the environment.
 */
#include "platform/ui/views/Shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"

namespace platform::ui {

Shape ShapeSpec::outline(Rect rect) const {
  // An inset of more than half a side gives a zero length, never a negative one.
  Rect r{{rect.minX() + inset, rect.minY() + inset},
         {std::max(0.0, rect.width() - 2 * inset), std::max(0.0, rect.height() - 2 * inset)}};
  if (circular) {
    // A 100 by 40 rect gives a side of 40, starting 30 in from the left.
    double side = std::min(r.width(), r.height());
    r = {{r.midX() - side / 2, r.midY() - side / 2}, {side, side}};
  }
  Shape shape{.kind = kind, .rect = r, .cornerStyle = cornerStyle, .fillRule = fillRule};
  // Taken after the inset and circle steps, so radii fit the reduced rect: 100 by 40 inset by 5 is
  // 90 by 30, and a radius of 20 becomes 15.
  double half = std::min(r.width(), r.height()) / 2;
  if (kind == Shape::Kind::RoundedRect) shape.cornerRadius = std::clamp(cornerRadius, 0.0, half);
  if (kind == Shape::Kind::Capsule) shape.cornerRadius = half;
  if (kind == Shape::Kind::Path && path) shape.path = path(r);
  return shape;
}

namespace {

Paint resolve(const Paint& paint, Rect frame) {
  if (auto* gradient = std::get_if<LinearGradient>(&paint)) {
    LinearGradient g = *gradient;
    // A zero size stands for bounds not yet chosen; the gradient views below pass empty bounds and
    // rely on this.
    if (g.bounds.size == Size{}) g.bounds = frame;
    return g;
  }
  return paint;
}

std::string paintName(const Paint& paint) {
  if (auto* c = std::get_if<Color>(&paint)) return c->name.empty() ? c->hexString() : c->name;
  return "gradient";
}

const char* kindName(const ShapeSpec& s) {
  // Tested before the kind, because a circle is stored as an ellipse with this flag set.
  if (s.circular) return "Circle";
  switch (s.kind) {
    case Shape::Kind::Rect:
      return "Rectangle";
    case Shape::Kind::RoundedRect:
      return "RoundedRectangle";
    case Shape::Kind::Ellipse:
      return "Ellipse";
    case Shape::Kind::Capsule:
      return "Capsule";
    case Shape::Kind::Path:
      return "Path";
  }
  return "Shape";
}

// Shapes and colours take the whole offer; an unspecified axis gives the platform's small default.
Size greedy(ProposedSize p) { return p.replacingUnspecified({kUnspecifiedShapeLength, kUnspecifiedShapeLength}); }

class ShapeView final : public Primitive {
public:
  ShapeView(ShapeSpec shape, std::optional<Paint> paint, std::optional<StrokeStyle> stroke)
      : shape_(std::move(shape)), paint_(std::move(paint)), stroke_(std::move(stroke)) {}
  std::string typeName() const override { return kindName(shape_); }
  Size sizeThatFits(ProposedSize p, Node&) const override { return greedy(p); }
  bool hitsContent(const Node&) const override { return true; }
  void draw(Node& node, DisplayList& list) const override {
    // A gradient without bounds spans the whole frame, even when the outline is inset.
    Paint paint =
        resolve(paint_.value_or(Paint(node.environment().foregroundColor.value_or(colors::primary))), node.frame());
    Shape outline = shape_.outline(node.frame());
    if (stroke_)
      list.add(draw::Stroke{std::move(outline), std::move(paint), *stroke_});
    else
      list.add(draw::Fill{std::move(outline), std::move(paint)});
  }
  std::string describe(const Node& node) const override {
    std::string out =
        (stroke_ ? "stroke=" : "fill=") +
        (paint_ ? paintName(*paint_) : paintName(node.environment().foregroundColor.value_or(colors::primary)));
    // Built again so that the radius reported is the clamped one, not the one asked for.
    Shape outline = shape_.outline(node.frame());
    if (outline.kind == Shape::Kind::RoundedRect || outline.kind == Shape::Kind::Capsule) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " radius=%g", outline.cornerRadius);
      out += buf;
      if (outline.cornerStyle == CornerStyle::Continuous) out += " continuous";
    }
    return out;
  }

private:
  ShapeSpec shape_;
  // Empty means the environment's foreground colour.
  std::optional<Paint> paint_;
  // Empty means the outline is filled.
  std::optional<StrokeStyle> stroke_;
};

}  // namespace

AnyView ShapeSpec::fill(const Paint& paint) const {
  return AnyView(std::make_shared<ShapeView>(*this, paint, std::nullopt));
}
AnyView ShapeSpec::stroke(const Paint& paint, const StrokeStyle& style) const {
  return AnyView(std::make_shared<ShapeView>(*this, paint, style));
}
AnyView ShapeSpec::makeView() const { return AnyView(std::make_shared<ShapeView>(*this, std::nullopt, std::nullopt)); }

AnyView::AnyView(const Color& color) : AnyView(std::make_shared<ShapeView>(ShapeSpec{}, Paint(color), std::nullopt)) {}

LinearGradientView LinearGradientView::colors(const std::vector<Color>& colors, UnitPoint start, UnitPoint end) {
  LinearGradientView g{{}, start, end};
  // Spaces the stops evenly: three colours land at 0, 0.5 and 1. A single colour goes to 0, which
  // avoids dividing zero by zero.
  for (std::size_t i = 0; i < colors.size(); ++i)
    g.stops.push_back({colors[i], colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1)});
  return g;
}

AnyView LinearGradientView::makeView() const { return Rectangle().fill(paint({})); }

AnyView fillGradient(const ShapeSpec& shape, const LinearGradientView& gradient) {
  return shape.fill(gradient.paint({}));
}

}  // namespace platform::ui
