#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/Path.h"

namespace platform::ui {

// A shape: an outline for any rect. As a view it fills the offer with the foreground colour; fill() and
// stroke() choose the paint. It also serves clipShape() and contentShape().
struct ShapeSpec {
  Shape::Kind kind = Shape::Kind::Rect;
  double cornerRadius = 0;
  CornerStyle cornerStyle = CornerStyle::Circular;
  // Custom paths, built for the rect the shape is given.
  std::function<Path(Rect)> path{};
  FillRule fillRule = FillRule::NonZero;
  double inset = 0;
  // Circle: the largest circle centred in the rect.
  bool circular = false;

  // The outline for `rect`, with the corner radius clamped to half the shorter side.
  Shape outline(Rect rect) const;

  AnyView fill(const Paint& paint) const;
  AnyView fill(const Color& color) const { return fill(Paint(color)); }
  AnyView stroke(const Paint& paint, const StrokeStyle& style = {}) const;
  AnyView stroke(const Color& color, double lineWidth = 1) const {
    return stroke(Paint(color), StrokeStyle{.lineWidth = lineWidth});
  }
  ShapeSpec insetBy(double amount) const {
    ShapeSpec s = *this;
    s.inset += amount;
    return s;
  }
  AnyView makeView() const;
};

inline ShapeSpec Rectangle() { return {}; }
inline ShapeSpec RoundedRectangle(double cornerRadius, CornerStyle style = CornerStyle::Circular) {
  return {Shape::Kind::RoundedRect, cornerRadius, style};
}
inline ShapeSpec Circle() { return {Shape::Kind::Ellipse, 0, CornerStyle::Circular, {}, FillRule::NonZero, 0, true}; }
inline ShapeSpec Ellipse() { return {Shape::Kind::Ellipse}; }
inline ShapeSpec Capsule() { return {Shape::Kind::Capsule}; }
inline ShapeSpec PathShape(std::function<Path(Rect)> build, FillRule rule = FillRule::NonZero) {
  return {Shape::Kind::Path, 0, CornerStyle::Circular, std::move(build), rule};
}

// A gradient view (fills its offer) and paint.
struct LinearGradientView {
  std::vector<GradientStop> stops;
  UnitPoint startPoint = unit_point::top;
  UnitPoint endPoint = unit_point::bottom;

  static LinearGradientView colors(const std::vector<Color>& colors, UnitPoint start, UnitPoint end);
  // The paint over `bounds`.
  LinearGradient paint(Rect bounds) const { return {stops, startPoint, endPoint, bounds}; }
  AnyView makeView() const;
};

// A shape filled with a gradient laid over the shape's own frame.
AnyView fillGradient(const ShapeSpec& shape, const LinearGradientView& gradient);

}  // namespace platform::ui
