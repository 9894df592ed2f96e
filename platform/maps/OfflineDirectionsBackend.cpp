/*
 * Answers a request with one estimated route or one error. calculate settles the source, checks
 * both ends, measures the great circle and scales it, then sends the outcome to the main queue.
 * The work is done on the calling thread; only the completion waits.
 */
#include "platform/maps/OfflineDirectionsBackend.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/DispatchQueue.h"

namespace platform::maps {

OfflineDirectionsBackend::OfflineDirectionsBackend(CurrentLocation currentLocation)
    : currentLocation_(std::move(currentLocation)) {}

double OfflineDirectionsBackend::greatCircleDistance(const LocationCoordinate& from, const LocationCoordinate& to) {
  constexpr double radians = std::numbers::pi / 180.0;
  const double dLat = (to.latitude - from.latitude) * radians;
  const double dLng = (to.longitude - from.longitude) * radians;
  // Haversine formula. One degree of latitude comes to about 111,195 m, which calculate turns into
  // a route of about 144,554 m.
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(from.latitude * radians) *
                                                                 std::cos(to.latitude * radians) * std::sin(dLng / 2) *
                                                                 std::sin(dLng / 2);
  // Rounding can push the root just over 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

void OfflineDirectionsBackend::calculate(const DirectionsRequest& request, DirectionsCompletion completion) {
  std::optional<LocationCoordinate> source = request.source;
  if (!source && currentLocation_) source = currentLocation_();
  std::optional<DirectionsResponse> response;
  std::optional<DirectionsError> error;
  // The first check that fails decides the message, so a missing source is reported before a
  // missing destination.
  if (!source) {
    error = DirectionsError{"The current location is not known."};
  } else if (!request.destination) {
    error = DirectionsError{"Directions need a destination."};
  } else if (!source->isValid() || !request.destination->isValid()) {
    error = DirectionsError{"Directions are not available between these places."};
  } else {
    response = DirectionsResponse{{Route{greatCircleDistance(*source, *request.destination) * kRoadFactor}}};
  }
  platform::foundation::DispatchQueue::main().async(
      [completion = std::move(completion), response = std::move(response), error = std::move(error)]() mutable {
        completion(std::move(response), std::move(error));
      });
}

}  // namespace platform::maps
