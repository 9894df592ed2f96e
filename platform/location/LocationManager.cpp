/*
 * Passes events from the shared LocationDevice to a delegate. A manager attaches itself when built
 * and detaches when destroyed; start and stop tell the device whether it wants fixes. Status
 * changes, fixes and failures each become a queued block that looks the manager up through its
 * weak anchor and reads the delegate only when it runs.
 */
#include "platform/location/LocationManager.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/location/LocationDevice.h"

namespace platform::location {

using platform::foundation::DispatchQueue;

LocationManager::LocationManager() { LocationDevice::shared().attach(this); }

LocationManager::~LocationManager() {
  // Blocks may still be queued; cutting the anchor first makes them find no manager instead of a
  // destroyed one.
  anchor_.invalidate();
  LocationDevice::shared().detach(this);
}

void LocationManager::setDelegate(LocationManagerDelegate* delegate) {
  if (delegate == delegate_) return;
  delegate_ = delegate;
  if (delegate) statusChanged(authorizationStatus());
}

AuthorizationStatus LocationManager::authorizationStatus() const {
  return LocationDevice::shared().authorizationStatus();
}

void LocationManager::requestWhenInUseAuthorization() { LocationDevice::shared().requestWhenInUse(); }

void LocationManager::startUpdatingLocation() {
  updating_ = true;
  LocationDevice::shared().startUpdates(this);
}

void LocationManager::stopUpdatingLocation() {
  updating_ = false;
  LocationDevice::shared().stopUpdates(this);
}

void LocationManager::statusChanged(AuthorizationStatus status) {
  DispatchQueue::main().async([self = anchor_.ref(), status] {
    if (self && self->delegate_) self->delegate_->locationManagerDidChangeAuthorization(*self.get(), status);
  });
}

void LocationManager::received(std::vector<Location> locations) {
  DispatchQueue::main().async([self = anchor_.ref(), locations = std::move(locations)] {
    // Checked when the block runs, so fixes queued before stopUpdatingLocation are dropped after
    // it and location_ stays as it was.
    if (!self || !self->updating_) return;
    if (!locations.empty()) self->location_ = locations.back();
    if (self->delegate_) self->delegate_->locationManagerDidUpdateLocations(*self.get(), locations);
  });
}

void LocationManager::failed(LocationError error) {
  DispatchQueue::main().async([self = anchor_.ref(), error = std::move(error)] {
    if (self && self->delegate_) self->delegate_->locationManagerDidFail(*self.get(), error);
  });
}

}  // namespace platform::location
