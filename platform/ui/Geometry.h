/*
 * Supplies the value types that layout and drawing code calculates with: points, sizes,
 * rectangles, insets, alignments and the size a parent proposes. They hold plain doubles, check
 * nothing and compare exactly, without a tolerance. The functions at the end let a layout be
 * written once for both axes: it takes a Size apart with along and across and puts it together
 * again with sizeAlong.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform::ui {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Point {
  double x = 0;
  double y = 0;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Point, Point) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(Size, Size) = default;
};

// Nothing normalises the size: with a negative width maxX lies left of minX, and contains is false
// for every point.
struct Rect {
  Point origin{};
  Size size{};

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  Point center() const { return {midX(), midY()}; }
  // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
  // border of two adjoining rectangles is in one of them: 0 to 10 holds 0 but not 10.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // Rectangles that only touch do not intersect: for 0 to 10 and 10 to 20 the test 10 < 10 fails.
  // One of zero size strictly inside another does.
  bool intersects(const Rect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  Rect offsetBy(Point d) const { return {origin + d, size}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis { Horizontal, Vertical };

// A set of edges, combinable with |: padding(Horizontal, 16), ignoresSafeArea(Top | Bottom).
enum Edge : std::uint8_t {
  // One bit per edge, so that sets combine without overlap: Horizontal is 2 + 8 = 10, Vertical 1 +
  // 4 = 5, AllEdges 15. A new edge needs a free bit.
  Top = 1,
  Leading = 2,
  Bottom = 4,
  Trailing = 8,
  Horizontal = Leading | Trailing,
  Vertical = Top | Bottom,
  AllEdges = Horizontal | Vertical,
};
// The built-in | on these values yields an int, which does not convert back to Edge by itself; the
// cast lets a combined set be passed as an Edge.
inline constexpr Edge operator|(Edge a, Edge b) { return Edge(std::uint8_t(a) | std::uint8_t(b)); }

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;

  static EdgeInsets all(double v) { return {v, v, v, v}; }
  // Edges outside the set get 0: on(Horizontal, 16) gives top 0, leading 16, bottom 0, trailing
  // 16.
  static EdgeInsets on(Edge edges, double v) {
    return {edges & Top ? v : 0, edges & Leading ? v : 0, edges & Bottom ? v : 0, edges & Trailing ? v : 0};
  }
  double horizontal() const { return leading + trailing; }
  double vertical() const { return top + bottom; }
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// Where along an axis a child sits: 0 at the leading/top edge, 0.5 centred, 1 at the trailing/bottom edge.
struct Alignment {
  double horizontal = 0.5;
  double vertical = 0.5;
  friend bool operator==(Alignment, Alignment) = default;
};

namespace alignment {
// Written horizontal first, so leading is 0 across and centred vertically.
inline constexpr Alignment center{0.5, 0.5};
inline constexpr Alignment leading{0, 0.5};
inline constexpr Alignment trailing{1, 0.5};
inline constexpr Alignment top{0.5, 0};
inline constexpr Alignment bottom{0.5, 1};
inline constexpr Alignment topLeading{0, 0};
inline constexpr Alignment topTrailing{1, 0};
inline constexpr Alignment bottomLeading{0, 1};
inline constexpr Alignment bottomTrailing{1, 1};
}  // namespace alignment

// A point in a shape's unit square (gradients, anchors); values outside 0...1 lie beyond the shape.
struct UnitPoint {
  double x = 0.5;
  double y = 0.5;
  friend bool operator==(UnitPoint, UnitPoint) = default;
};

namespace unit_point {
// The same numbers as the alignments but a type of its own, so that one cannot be passed for the
// other by mistake.
inline constexpr UnitPoint center{0.5, 0.5};
inline constexpr UnitPoint top{0.5, 0};
inline constexpr UnitPoint bottom{0.5, 1};
inline constexpr UnitPoint leading{0, 0.5};
inline constexpr UnitPoint trailing{1, 0.5};
inline constexpr UnitPoint topLeading{0, 0};
inline constexpr UnitPoint topTrailing{1, 0};
inline constexpr UnitPoint bottomLeading{0, 1};
inline constexpr UnitPoint bottomTrailing{1, 1};
}  // namespace unit_point

// What a parent offers a child: a length per axis, or nothing for "your ideal size".
struct ProposedSize {
  std::optional<double> width{};
  std::optional<double> height{};

  static ProposedSize unspecified() { return {}; }
  // Zero, infinity and unspecified are three different offers. 0 and infinity are lengths, which
  // replacingUnspecified keeps; only an empty axis takes the fallback.
  static ProposedSize zero() { return {0.0, 0.0}; }
  static ProposedSize infinity() { return {kInfinity, kInfinity}; }
  static ProposedSize of(Size s) { return {s.width, s.height}; }
  std::optional<double> along(Axis a) const { return a == Axis::Horizontal ? width : height; }
  // Returns a reference, so a caller can set or clear one axis of a proposal in place.
  std::optional<double>& along(Axis a) { return a == Axis::Horizontal ? width : height; }
  // The proposal's lengths, unspecified axes replaced by `fallback`.
  Size replacingUnspecified(Size fallback) const {
    return {width.value_or(fallback.width), height.value_or(fallback.height)};
  }
  friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

inline double along(Size s, Axis a) { return a == Axis::Horizontal ? s.width : s.height; }
inline double across(Size s, Axis a) { return a == Axis::Horizontal ? s.height : s.width; }
// The inverse of along and across: sizeAlong(Vertical, 30, 100) is 100 wide and 30 high, and
// along(Vertical) of that gives 30 again.
inline Size sizeAlong(Axis a, double along, double across) {
  return a == Axis::Horizontal ? Size{along, across} : Size{across, along};
}

}  // namespace platform::ui
