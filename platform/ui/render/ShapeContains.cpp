/*
 * Tests whether a point lies in a shape, with direct formulas for rectangles, rounded rectangles
 * and ellipses and by counting edge crossings for paths. Paths are first flattened to polygons, so
 * a point very near a curve is judged against its straight pieces.
 */
#include "platform/ui/render/ShapeContains.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int kCurveSegments = 16;

bool ellipseContains(Rect r, Point p) {
  if (r.width() <= 0 || r.height() <= 0) return false;
  // Scaled so that the ellipse becomes a unit circle: in a 100 by 50 one, 30 right and 15 down of
  // the centre gives 0.36 + 0.36, inside.
  double dx = (p.x - r.midX()) / (r.width() / 2), dy = (p.y - r.midY()) / (r.height() / 2);
  return dx * dx + dy * dy <= 1;
}

bool roundedRectContains(Rect r, double radius, Point p) {
  if (!r.contains(p)) return false;
  // Nearest point of the rectangle inset by the radius. std::clamp needs the radius to be no more
  // than half of either side.
  double cx = std::clamp(p.x, r.minX() + radius, r.maxX() - radius);
  double cy = std::clamp(p.y, r.minY() + radius, r.maxY() - radius);
  double dx = p.x - cx, dy = p.y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

// The path as closed polygons, curves cut into straight pieces.
std::vector<std::vector<Point>> polygons(const Path& path) {
  std::vector<std::vector<Point>> out;
  Point at{};
  auto current = [&]() -> std::vector<Point>& {
    if (out.empty()) out.push_back({at});
    return out.back();
  };
  for (const auto& e : path.elements) {
    switch (e.op) {
      case Path::Op::MoveTo:
        out.push_back({e.p1});
        at = e.p1;
        break;
      case Path::Op::LineTo:
        current().push_back(e.p1);
        at = e.p1;
        break;
      case Path::Op::QuadTo:
        // Starts at 1 as the polygon already ends at `at`, which stays fixed until the last piece
        // is added.
        for (int i = 1; i <= kCurveSegments; ++i) {
          double t = double(i) / kCurveSegments, u = 1 - t;
          current().push_back(Point{u * u * at.x + 2 * u * t * e.p1.x + t * t * e.p2.x,
                                    u * u * at.y + 2 * u * t * e.p1.y + t * t * e.p2.y});
        }
        at = e.p2;
        break;
      case Path::Op::CurveTo:
        for (int i = 1; i <= kCurveSegments; ++i) {
          double t = double(i) / kCurveSegments, u = 1 - t;
          double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          current().push_back(
              Point{a * at.x + b * e.p1.x + c * e.p2.x + d * e.p3.x, a * at.y + b * e.p1.y + c * e.p2.y + d * e.p3.y});
        }
        at = e.p3;
        break;
      case Path::Op::Close:
        // Drawing after a close goes on from the start of the closed polygon; one left with a
        // single point adds no crossing.
        if (!out.empty()) at = out.back().front();
        out.push_back({at});
        break;
    }
  }
  return out;
}

bool pathContains(const Path& path, FillRule rule, Point p) {
  int winding = 0;
  for (const auto& polygon : polygons(path)) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      // Edges that don't cross the point's height are skipped, horizontal ones too, so the
      // division is never by zero.
      if ((a.y <= p.y) == (b.y <= p.y)) continue;
      double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) winding += b.y > a.y ? 1 : -1;
    }
  }
  // A square traced twice in one direction winds 2: inside under the non-zero rule, outside under
  // even-odd.
  return rule == FillRule::EvenOdd ? winding % 2 != 0 : winding != 0;
}

}  // namespace

bool shapeContains(const Shape& shape, Point point) {
  switch (shape.kind) {
    case Shape::Kind::Rect:
      return shape.rect.contains(point);
    case Shape::Kind::RoundedRect:
    case Shape::Kind::Capsule:
      return roundedRectContains(shape.rect, shape.cornerRadius, point);
    case Shape::Kind::Ellipse:
      return ellipseContains(shape.rect, point);
    case Shape::Kind::Path:
      return pathContains(shape.path, shape.fillRule, point);
  }
  return false;
}

}  // namespace platform::ui
