#pragma once

#include <algorithm>

#include "platform/ui/Geometry.h"

namespace platform::maps {

// A place on the earth, in decimal degrees.
struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

// How much of the earth a region shows, in degrees.
struct CoordinateSpan {
  double latitudeDelta = 0;
  double longitudeDelta = 0;
  friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

// What a map shows: its centre and its spans.
struct CoordinateRegion {
  Coordinate center;
  CoordinateSpan span;
  friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

// The spans a map can show; pinching stops at them.
inline constexpr double kSmallestSpan = 0.0005;
inline constexpr double kLargestSpan = 90;

// A region of the given size in metres around a centre.
CoordinateRegion regionAround(Coordinate center, double latitudinalMeters, double longitudinalMeters);

// Where a coordinate is drawn in a view of `size` showing `region` (top-left is the north-west corner).
ui::Point project(Coordinate coordinate, const CoordinateRegion& region, ui::Size size);
// The coordinate drawn at a point of the view.
Coordinate unproject(ui::Point point, const CoordinateRegion& region, ui::Size size);

// The region after the ground was dragged by `translation` points: what was under the finger stays under it.
CoordinateRegion panned(const CoordinateRegion& region, ui::Point translation, ui::Size size);
// The region after a pinch that spread the fingers by `scale` (2 shows half the span), about its centre;
// the spans stay between kSmallestSpan and kLargestSpan.
CoordinateRegion pinched(const CoordinateRegion& region, double scale);
// The same centre with both spans set to `span`.
CoordinateRegion withSpan(const CoordinateRegion& region, double span);

}  // namespace platform::maps
