/*
 * Draws the map's ground from a fixed list of streets. mapGround stacks a background colour, a
 * grid and the stroked streets; the paths are built in closures that receive their rectangle
 * later, so no size is needed up front. Degrees become points through project, and the rectangle's
 * origin is added to place them.
 */
#include "platform/maps/MapViewGround.h"

#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"

namespace platform::maps {

using namespace platform::ui;

namespace {

constexpr double kGridStep = 0.01;
// Beyond this many grid lines a side the grid would be a smear: it is left out.
constexpr int kMostGridLines = 60;

const Color kGround = Color::hex(0xEEF0E6);
const Color kGrid = Color::hex(0xDDE1D3);
const Color kStreetCasing = Color::hex(0xC9CDBF);
const Color kStreet = colors::white;
const Color kMajorStreet = Color::hex(0xFBE7B0);

Path gridPath(const CoordinateRegion& region, Rect rect) {
  Path path;
  double west = region.center.longitude - region.span.longitudeDelta / 2;
  double east = west + region.span.longitudeDelta;
  double south = region.center.latitude - region.span.latitudeDelta / 2;
  double north = south + region.span.latitudeDelta;
  // One direction being too dense drops both. A span of 0.7 degrees would need about 70 lines and
  // gives an empty path; 0.3 needs about 30 and is drawn.
  if ((east - west) / kGridStep > kMostGridLines || (north - south) / kGridStep > kMostGridLines) return path;
  // Starts at the first multiple of the step inside the region, so lines stay fixed to the earth
  // while the map pans: west at -1.556 gives -155.6, rounded up to -155, so -1.55.
  for (double lng = std::ceil(west / kGridStep) * kGridStep; lng <= east; lng += kGridStep) {
    Point top = project({north, lng}, region, rect.size);
    path.move({rect.minX() + top.x, rect.minY()}).line({rect.minX() + top.x, rect.maxY()});
  }
  for (double lat = std::ceil(south / kGridStep) * kGridStep; lat <= north; lat += kGridStep) {
    Point left = project({lat, west}, region, rect.size);
    path.move({rect.minX(), rect.minY() + left.y}).line({rect.maxX(), rect.minY() + left.y});
  }
  return path;
}

Path streetsPath(const CoordinateRegion& region, Rect rect, bool major) {
  Path path;
  for (const auto& street : townStreets()) {
    if (street.major != major || street.points.empty()) continue;
    for (std::size_t i = 0; i < street.points.size(); ++i) {
      // Points outside the region are kept, so a street crossing the edge still runs up to it; the
      // map clips the rest.
      Point p = project(street.points[i], region, rect.size);
      Point at{rect.minX() + p.x, rect.minY() + p.y};
      // The first point moves the pen, so a street is not joined to the one before it.
      if (i == 0)
        path.move(at);
      else
        path.line(at);
    }
  }
  return path;
}

AnyView strokedStreets(const CoordinateRegion& region, bool major, const Color& color, double width) {
  StrokeStyle style{.lineWidth = width, .lineCap = LineCap::Round, .lineJoin = LineJoin::Round};
  return PathShape([region, major](Rect rect) { return streetsPath(region, rect, major); }).stroke(Paint(color), style);
}

}  // namespace

const std::vector<MapStreet>& townStreets() {
  // Built on the first call and kept from then on, so callers can hold the returned reference.
  // Ring Road repeats its first point at the end to close the loop.
  static const std::vector<MapStreet> streets{
      {"Market Street", {{53.7960, -1.5600}, {53.8008, -1.5491}, {53.8060, -1.5380}}, true},
      {"Kirkgate Lane", {{53.8400, -1.6100}, {53.8310, -1.5930}, {53.8200, -1.5800}, {53.8100, -1.5650}}, true},
      {"Ring Road",
       {{53.7880, -1.5700},
        {53.7900, -1.5400},
        {53.8050, -1.5250},
        {53.8250, -1.5350},
        {53.8450, -1.5650},
        {53.8420, -1.6050},
        {53.8200, -1.6150},
        {53.8000, -1.6000},
        {53.7880, -1.5700}},
       true},
      {"High Street", {{53.8120, -1.5750}, {53.8020, -1.5720}, {53.7930, -1.5690}}, false},
      {"Mill Road", {{53.8150, -1.5600}, {53.8080, -1.5450}, {53.8000, -1.5300}}, false},
      {"Canal Walk", {{53.7950, -1.5550}, {53.8000, -1.5650}, {53.8060, -1.5800}, {53.8120, -1.5950}}, false},
      {"Park Row", {{53.8250, -1.5900}, {53.8250, -1.5700}, {53.8230, -1.5500}}, false},
      {"Station Road", {{53.8350, -1.6000}, {53.8280, -1.6050}, {53.8200, -1.6020}}, false},
      {"Church Lane", {{53.8050, -1.5600}, {53.8100, -1.5520}, {53.8160, -1.5480}}, false},
  };
  return streets;
}

AnyView mapGround(const CoordinateRegion& region) {
  StrokeStyle grid{.lineWidth = 0.5};
  // Order matters: within a class all casings go under all fills, so crossings of like streets
  // look open, and major streets cover minor ones. Each fill is 2 narrower than its casing (5 on
  // 7, 8 on 10), leaving an edge of 1 on both sides.
  return ZStack({AnyView(kGround),
                 PathShape([region](Rect rect) { return gridPath(region, rect); }).stroke(Paint(kGrid), grid),
                 strokedStreets(region, false, kStreetCasing, 7), strokedStreets(region, false, kStreet, 5),
                 strokedStreets(region, true, kStreetCasing, 10), strokedStreets(region, true, kMajorStreet, 8)});
}

}  // namespace platform::maps
