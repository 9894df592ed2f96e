#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin {

// The distance in miles between two positions given in degrees, along the earth's surface.
inline double greatCircleMiles(double lat1, double lng1, double lat2, double lng2) {
  constexpr double radians = std::numbers::pi / 180.0;
  constexpr double earthMiles = 3958.8;
  double dLat = (lat2 - lat1) * radians;
  double dLng = (lng2 - lng1) * radians;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::sin(dLng / 2) * std::sin(dLng / 2);
  return 2 * earthMiles * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace standin
