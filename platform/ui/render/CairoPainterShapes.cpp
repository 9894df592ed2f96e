#include "platform/ui/render/CairoPainterShapes.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// A continuous corner of radius r begins 1.528 r from the corner along each edge; its two control points sit
// 0.272 r from the corner, so the curve passes where a circular arc of radius r would at 45 degrees, leaving
// the straight edges with no sudden change of curvature.
constexpr double kContinuousExtent = 1.528;
constexpr double kContinuousControl = 0.272;
// The control distance of a cubic quarter circle.
constexpr double kCircleControl = 0.5523;

void roundedRect(cairo_t* cr, const Rect& r, double radius, CornerStyle style) {
  const double half = std::min(r.width(), r.height()) / 2;
  radius = std::clamp(radius, 0.0, half);
  if (radius <= 0) return cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
  double extent = radius, control = radius * (1 - kCircleControl);
  if (style == CornerStyle::Continuous) {
    extent = radius * kContinuousExtent;
    control = radius * kContinuousControl;
    // Too little room for the long corner: shrink it as a whole so it still meets the opposite one.
    if (extent > half) {
      control *= half / extent;
      extent = half;
    }
  }
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 + extent, y0);
  cairo_line_to(cr, x1 - extent, y0);
  cairo_curve_to(cr, x1 - control, y0, x1, y0 + control, x1, y0 + extent);
  cairo_line_to(cr, x1, y1 - extent);
  cairo_curve_to(cr, x1, y1 - control, x1 - control, y1, x1 - extent, y1);
  cairo_line_to(cr, x0 + extent, y1);
  cairo_curve_to(cr, x0 + control, y1, x0, y1 - control, x0, y1 - extent);
  cairo_line_to(cr, x0, y0 + extent);
  cairo_curve_to(cr, x0, y0 + control, x0 + control, y0, x0 + extent, y0);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, const Rect& r) {
  if (!(r.width() > 0 && r.height() > 0)) return;
  cairo_save(cr);
  cairo_translate(cr, r.midX(), r.midY());
  cairo_scale(cr, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void path(cairo_t* cr, const Path& p) {
  Point current{};
  bool started = false;
  for (const auto& e : p.elements) {
    switch (e.op) {
      case Path::Op::MoveTo:
        cairo_move_to(cr, e.p1.x, e.p1.y);
        current = e.p1;
        started = true;
        break;
      case Path::Op::LineTo:
        if (!started) cairo_move_to(cr, e.p1.x, e.p1.y);
        cairo_line_to(cr, e.p1.x, e.p1.y);
        current = e.p1;
        started = true;
        break;
      case Path::Op::QuadTo: {
        if (!started) cairo_move_to(cr, current.x, current.y);
        const Point c1{current.x + 2.0 / 3 * (e.p1.x - current.x), current.y + 2.0 / 3 * (e.p1.y - current.y)};
        const Point c2{e.p2.x + 2.0 / 3 * (e.p1.x - e.p2.x), e.p2.y + 2.0 / 3 * (e.p1.y - e.p2.y)};
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.p2.x, e.p2.y);
        current = e.p2;
        started = true;
        break;
      }
      case Path::Op::CurveTo:
        if (!started) cairo_move_to(cr, current.x, current.y);
        cairo_curve_to(cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y);
        current = e.p3;
        started = true;
        break;
      case Path::Op::Close:
        if (started) cairo_close_path(cr);
        break;
    }
  }
}

}  // namespace

void appendShapePath(cairo_t* cr, const Shape& shape) {
  cairo_new_path(cr);
  const Rect& r = shape.rect;
  switch (shape.kind) {
    case Shape::Kind::Rect:
      cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
      break;
    case Shape::Kind::RoundedRect:
      roundedRect(cr, r, shape.cornerRadius, shape.cornerStyle);
      break;
    case Shape::Kind::Capsule:
      roundedRect(cr, r, std::min(r.width(), r.height()) / 2, CornerStyle::Circular);
      break;
    case Shape::Kind::Ellipse:
      ellipse(cr, r);
      break;
    case Shape::Kind::Path:
      path(cr, shape.path);
      break;
  }
}

}  // namespace platform::ui
