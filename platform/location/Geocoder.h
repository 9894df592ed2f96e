#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/Location.h"
#include "platform/location/Placemark.h"
#include "platform/net/URLSession.h"

namespace platform::location {

// Turns a position into the places it belongs to, through the geocoding service beside the ordering service:
//   GET {root}/geocoding/v1/reverse?latitude=LAT&longitude=LON -> {"placemarks": [{"postal_code", "locality",
//       "thoroughfare", "sub_thoroughfare", "country", "name", "latitude", "longitude"}]}
// The completion runs once, on the main queue: placemarks, or an error (nothing found, no answer, an
// unreadable answer). A geocoder answers one request at a time; a second one while the first runs fails.
class Geocoder {
public:
  using Completion =
      std::function<void(std::optional<std::vector<Placemark>> placemarks, std::optional<LocationError> error)>;

  // The geocoding service's address: the ordering service's root unless set (an empty text: follow it again).
  static std::string root();
  static void setRoot(std::string root);

  Geocoder();
  ~Geocoder();

  void reverseGeocodeLocation(const Location& location, Completion completion);
  bool isGeocoding() const;

  // The placemarks of an answer body; nothing when it is not the answer's shape.
  static std::optional<std::vector<Placemark>> readPlacemarks(const std::string& body);

private:
  struct Request;
  std::shared_ptr<Request> running_;
};

}  // namespace platform::location
