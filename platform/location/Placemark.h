#pragma once

#include <optional>
#include <string>

#include "platform/location/Location.h"

namespace platform::location {

// A place a position belongs to, as the geocoding service describes it; any part may be missing.
struct Placemark {
  std::optional<std::string> name;
  std::optional<std::string> subThoroughfare;  // house number
  std::optional<std::string> thoroughfare;     // street
  std::optional<std::string> locality;         // town
  std::optional<std::string> postalCode;
  std::optional<std::string> country;
  std::optional<Location> location;
};

}  // namespace platform::location
