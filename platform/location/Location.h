#pragma once

#include <optional>
#include <string>

namespace platform::location {

// The app's permission to use the device's position, with the platform's numeric values.
enum class AuthorizationStatus : int {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorizedAlways = 3,
  authorizedWhenInUse = 4,
};

struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

// One fix of the device's position.
struct Location {
  Coordinate coordinate;
  friend bool operator==(const Location&, const Location&) = default;
};

inline constexpr double kLocationAccuracyBest = -1;

// Why no position came: the device could not find one, or the app may not ask.
struct LocationError {
  enum class Code { locationUnknown, denied, network, geocodeFoundNoResult };
  Code code = Code::locationUnknown;
  std::string localizedDescription;
};

}  // namespace platform::location
