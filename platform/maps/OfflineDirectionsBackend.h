#pragma once

#include <functional>
#include <optional>

#include "platform/maps/DirectionsBackend.h"

namespace platform::maps {

// Routes without a road map: the great-circle distance between the two ends times kRoadFactor, the usual
// ratio of a town's road distance to the straight line. One route per request; completes on the main
// queue on a later turn.
class OfflineDirectionsBackend : public DirectionsBackend {
public:
  static constexpr double kRoadFactor = 1.3;
  // Mean earth radius (IUGG), in metres.
  static constexpr double kEarthRadius = 6'371'008.8;

  // Where a request without a source starts; nothing known gives an error for such requests.
  using CurrentLocation = std::function<std::optional<LocationCoordinate>()>;
  explicit OfflineDirectionsBackend(CurrentLocation currentLocation = {});

  void calculate(const DirectionsRequest& request, DirectionsCompletion completion) override;

  static double greatCircleDistance(const LocationCoordinate& from, const LocationCoordinate& to);

private:
  CurrentLocation currentLocation_;
};

}  // namespace platform::maps
