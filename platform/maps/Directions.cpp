#include "platform/maps/Directions.h"

#include <mutex>

#include "platform/maps/OfflineDirectionsBackend.h"

namespace platform::maps {

namespace {

std::mutex& directionsBackendMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<DirectionsBackend>& installedDirectionsBackend() {
  static std::unique_ptr<DirectionsBackend> backend = std::make_unique<OfflineDirectionsBackend>();
  return backend;
}

}  // namespace

DirectionsBackend& Directions::backend() {
  std::lock_guard lock(directionsBackendMutex());
  return *installedDirectionsBackend();
}

std::unique_ptr<DirectionsBackend> Directions::replaceBackend(std::unique_ptr<DirectionsBackend> backend) {
  std::lock_guard lock(directionsBackendMutex());
  auto previous = std::move(installedDirectionsBackend());
  installedDirectionsBackend() = backend ? std::move(backend) : std::make_unique<OfflineDirectionsBackend>();
  return previous;
}

void Directions::calculate(DirectionsCompletion completion) const {
  backend().calculate(request_, std::move(completion));
}

}  // namespace platform::maps
