#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::maps {

// A position on the earth in degrees.
struct LocationCoordinate {
  double latitude = 0.0;
  double longitude = 0.0;

  // Finite, latitude within ±90 and longitude within ±180.
  bool isValid() const;
};

// A way from the source to the destination; its length in metres.
struct Route {
  double distance = 0.0;
};

// What a directions calculation is asked for. Without a source the route starts at the device's current
// location, which the backend must know.
struct DirectionsRequest {
  std::optional<LocationCoordinate> source;
  std::optional<LocationCoordinate> destination;
};

struct DirectionsResponse {
  std::vector<Route> routes;
};

struct DirectionsError {
  std::string localizedDescription;
};

}  // namespace platform::maps
