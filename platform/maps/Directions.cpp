/*
 * Hands a request to the one process-wide backend, which a mutex guards so that it can be swapped
 * while others read it.
 */
#include "platform/maps/Directions.h"

#include <mutex>

#include "platform/maps/OfflineDirectionsBackend.h"

namespace platform::maps {

namespace {

std::mutex& directionsBackendMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<DirectionsBackend>& installedDirectionsBackend() {
  static std::shared_ptr<DirectionsBackend> backend = std::make_shared<OfflineDirectionsBackend>();
  return backend;
}

}  // namespace

std::shared_ptr<DirectionsBackend> Directions::backend() {
  std::lock_guard lock(directionsBackendMutex());
  return installedDirectionsBackend();
}

std::shared_ptr<DirectionsBackend> Directions::replaceBackend(std::shared_ptr<DirectionsBackend> backend) {
  std::lock_guard lock(directionsBackendMutex());
  auto previous = std::move(installedDirectionsBackend());
  // Null installs a new offline backend, so calculate still has one to call.
  installedDirectionsBackend() = backend ? std::move(backend) : std::make_shared<OfflineDirectionsBackend>();
  return previous;
}

void Directions::calculate(DirectionsCompletion completion) const {
  // The lock is held only while the pointer is copied; that copy keeps the backend alive through
  // the call, even if it is replaced meanwhile.
  backend()->calculate(request_, std::move(completion));
}

}  // namespace platform::maps
