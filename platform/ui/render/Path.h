#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class FillRule { NonZero, EvenOdd };

// A vector path in points, in the coordinates of the rect it was built for.
struct Path {
  enum class Op { MoveTo, LineTo, QuadTo, CurveTo, Close };
  struct Element {
    Op op{};
    Point p1;  // end point (MoveTo, LineTo) or first control point
    Point p2;  // end point (QuadTo) or second control point
    Point p3;  // end point (CurveTo)
  };
  std::vector<Element> elements{};

  Path& move(Point p) { return add({Op::MoveTo, p, {}, {}}); }
  Path& line(Point p) { return add({Op::LineTo, p, {}, {}}); }
  Path& quad(Point control, Point to) { return add({Op::QuadTo, control, to, {}}); }
  Path& curve(Point c1, Point c2, Point to) { return add({Op::CurveTo, c1, c2, to}); }
  Path& close() { return add({Op::Close, {}, {}, {}}); }
  bool empty() const { return elements.empty(); }
  Path translated(Point by) const {
    Path out = *this;
    for (auto& e : out.elements) e.p1 = e.p1 + by, e.p2 = e.p2 + by, e.p3 = e.p3 + by;
    return out;
  }

private:
  Path& add(Element e) {
    elements.push_back(e);
    return *this;
  }
};

}  // namespace platform::ui
