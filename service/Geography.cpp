#include "service/Geography.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace standin {

std::optional<double> parseCoordinate(const std::string* text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

double milesBetween(double lat1, double lng1, double lat2, double lng2) {
  constexpr double radians = std::numbers::pi / 180.0;
  constexpr double earthMiles = 3958.8;
  double dLat = (lat2 - lat1) * radians;
  double dLng = (lng2 - lng1) * radians;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::sin(dLng / 2) * std::sin(dLng / 2);
  return 2 * earthMiles * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace standin
