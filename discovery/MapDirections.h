#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/AddressRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/maps/MapViewRegion.h"

namespace yumbora {

// A restaurant's pin position: both coordinates read after trimming; nothing when either does not parse.
std::optional<platform::maps::Coordinate> restaurantCoordinate(const RestaurantDetailModel& restaurant);

// A text as one query value: everything but letters, digits, "-._~" and "," is percent-encoded (UTF-8), so an
// "&" or "=" in an address cannot start another query item.
std::string queryComponent(std::string_view text);

// The web maps directions address from the diner (their position, when known) to the restaurant (its address,
// or its position when it has none): "http://SITE/?saddr=...&daddr=...", the start left out without a diner.
std::string directionsAddress(const std::string& mapsSite, const std::optional<platform::maps::Coordinate>& diner,
                              const RestaurantDetailModel& restaurant);

// The diner's position for directions: the current location's address, else the delivery address.
std::optional<platform::maps::Coordinate> dinerCoordinate();

// The zoom level the map's buttons step, as a span in degrees.
struct MapZoom {
  static constexpr double kStart = 0.05;
  static constexpr double kMin = 0.01;
  static constexpr double kMax = 1.0;
  double level = kStart;

  bool canZoomIn() const { return level > kMin; }
  bool canZoomOut() const { return level < kMax; }
  // A step halves (in) or doubles (out) the level; it is not clamped, the limits only stop the next step.
  void zoomIn() {
    if (canZoomIn()) level *= 0.5;
  }
  void zoomOut() {
    if (canZoomOut()) level *= 2;
  }
};

}  // namespace yumbora
