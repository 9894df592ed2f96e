#pragma once

#include <string>
#include <vector>

#include "platform/maps/MapViewRegion.h"
#include "platform/ui/core/AnyView.h"

namespace platform::maps {

// A street of the town as a line through its points.
struct MapStreet {
  std::string name;
  std::vector<Coordinate> points;
  bool major = false;
};

// The streets of the demo town the stand-in serves.
const std::vector<MapStreet>& townStreets();

// The ground of a map showing `region`: its colour, a grid of lines every hundredth of a degree and the
// streets, drawn for whatever size the map is given.
ui::AnyView mapGround(const CoordinateRegion& region);

}  // namespace platform::maps
