/*
 * Converts between degrees on a map and points in a view, and works out the region after a drag or
 * a zoom. The scale is linear in both directions, with x growing eastward and y growing southward.
 * The functions that change a region return a copy and leave their argument as it was.
 */
#include "platform/maps/MapViewRegion.h"

#include <cmath>
#include <numbers>

namespace platform::maps {

namespace {

constexpr double kMetersPerDegreeLatitude = 111'320;

double clampedSpan(double span) { return std::clamp(span, kSmallestSpan, kLargestSpan); }

double safeLength(double length) { return length > 0 ? length : 1; }

}  // namespace

CoordinateRegion regionAround(Coordinate center, double latitudinalMeters, double longitudinalMeters) {
  // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees, 1113.2 m is 0.01
  // of latitude but 0.02 of longitude. The floor of 0.01 avoids dividing by almost nothing at the
  // poles.
  double metersPerDegreeLongitude =
      kMetersPerDegreeLatitude * std::max(0.01, std::cos(center.latitude * std::numbers::pi / 180));
  return {center, {latitudinalMeters / kMetersPerDegreeLatitude, longitudinalMeters / metersPerDegreeLongitude}};
}

ui::Point project(Coordinate coordinate, const CoordinateRegion& region, ui::Size size) {
  double west = region.center.longitude - region.span.longitudeDelta / 2;
  double north = region.center.latitude + region.span.latitudeDelta / 2;
  // Divides by the spans, so neither may be zero.
  return {(coordinate.longitude - west) / region.span.longitudeDelta * size.width,
          (north - coordinate.latitude) / region.span.latitudeDelta * size.height};
}

Coordinate unproject(ui::Point point, const CoordinateRegion& region, ui::Size size) {
  double west = region.center.longitude - region.span.longitudeDelta / 2;
  double north = region.center.latitude + region.span.latitudeDelta / 2;
  return {north - point.y / safeLength(size.height) * region.span.latitudeDelta,
          west + point.x / safeLength(size.width) * region.span.longitudeDelta};
}

CoordinateRegion panned(const CoordinateRegion& region, ui::Point translation, ui::Size size) {
  CoordinateRegion moved = region;
  // The centre moves against the drag: 100 points right on a view 400 wide with a span of 0.04
  // moves it 0.01 west.
  moved.center.longitude -= translation.x / safeLength(size.width) * region.span.longitudeDelta;
  moved.center.latitude += translation.y / safeLength(size.height) * region.span.latitudeDelta;
  moved.center.latitude = std::clamp(moved.center.latitude, -90.0, 90.0);
  return moved;
}

CoordinateRegion pinched(const CoordinateRegion& region, double scale) {
  // Written as a negated test so that NaN is turned away too.
  if (!(scale > 0) || !std::isfinite(scale)) return region;
  CoordinateRegion zoomed = region;
  zoomed.span = {clampedSpan(region.span.latitudeDelta / scale), clampedSpan(region.span.longitudeDelta / scale)};
  return zoomed;
}

CoordinateRegion withSpan(const CoordinateRegion& region, double span) {
  CoordinateRegion zoomed = region;
  zoomed.span = {span, span};
  return zoomed;
}

}  // namespace platform::maps
