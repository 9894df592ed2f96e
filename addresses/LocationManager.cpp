/*
 * Turns the platform's location callbacks into calls of one stored handler. startLocationUpdate
 * stores it, then asks for permission, starts updates or runs it at once, and the delegate methods
 * carry on from there. A refusal leaves the handler stored, so a later grant can still serve it,
 * while a fix or an unknown position uses it up. Handlers must therefore cope with an empty
 * `location` and with being run again.
 */
#include "addresses/LocationManager.h"

#include "app/ProgramOptions.h"
#include "platform/location/LocationDevice.h"

namespace yumbora {

using platform::location::AuthorizationStatus;

namespace {

// Held by pointer so that resetShared can destroy the instance and the next shared() call makes
// another. References taken before a reset must not be used after it.
std::unique_ptr<LocationManager>& sharedLocationManager() {
  static std::unique_ptr<LocationManager> instance;
  return instance;
}

}  // namespace

LocationManager& LocationManager::shared() {
  auto& instance = sharedLocationManager();
  if (!instance) instance = std::make_unique<LocationManager>();
  return *instance;
}

void LocationManager::resetShared() { sharedLocationManager().reset(); }

LocationManager::LocationManager() : manager(std::make_unique<platform::location::LocationManager>()) {}

void LocationManager::askPermission() {
  manager->desiredAccuracy = platform::location::kLocationAccuracyBest;
  manager->requestWhenInUseAuthorization();
  // Records that the question was put, not how it was answered; locationAllow holds the answer.
  hasAskForPermission = true;
}

// The delegate is set first, so that the answer to the permission request reaches this object. A
// new handler replaces one that is still waiting, which then never runs.
void LocationManager::startLocationUpdate(std::function<void()> handler) {
  manager->setDelegate(this);
  locationFetched = std::move(handler);
  if (!hasAskForPermission) {
    askPermission();
    return;
  }
  if (locationAllow) {
    manager->startUpdatingLocation();
    return;
  }
  // Asked before but not allowed: no callback may follow, so the handler runs now with whatever
  // fix is kept.
  runHandlerKeepingIt();
}

void LocationManager::locationManagerDidChangeAuthorization(platform::location::LocationManager& reporting,
                                                            AuthorizationStatus status) {
  switch (status) {
    case AuthorizationStatus::notDetermined:
      askPermission();
      return;
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
      locationAllow = false;
      break;
    case AuthorizationStatus::authorizedAlways:
    case AuthorizationStatus::authorizedWhenInUse:
      locationAllow = true;
      break;
  }
  if (locationAllow)
    reporting.startUpdatingLocation();
  else
    runHandlerKeepingIt();
}

void LocationManager::locationManagerDidUpdateLocations(platform::location::LocationManager& reporting,
                                                        const std::vector<platform::location::Location>& locations) {
  if (locations.empty()) return;
  location = locations.back();
  // Stopped before the handler runs, since the handler may start updates of its own, which a later
  // stop would end.
  reporting.stopUpdatingLocation();
  runHandlerOnce();
}

void LocationManager::locationManagerDidFail(platform::location::LocationManager& reporting,
                                             const platform::location::LocationError& error) {
  // Other error codes leave both the updates and the waiting handler as they are.
  if (error.code != platform::location::LocationError::Code::locationUnknown) return;
  reporting.stopUpdatingLocation();
  runHandlerOnce();
}

void LocationManager::runHandlerKeepingIt() {
  // A copy: the handler may make a new request, which replaces the stored one.
  if (auto handler = locationFetched) handler();
}

void LocationManager::runHandlerOnce() {
  // Taken out before the call, so a request made inside the handler can store a new one without it
  // being wiped afterwards. The explicit null is needed because a moved-from std::function has no
  // specified content.
  auto handler = std::move(locationFetched);
  locationFetched = nullptr;
  if (handler) handler();
}

void configureDeviceLocation() {
  auto& device = platform::location::LocationDevice::shared();
  if (const auto& fix = configuredLocationFix()) {
    device.useFixedLocation({{fix->latitude, fix->longitude}});
    device.promptAnswer = AuthorizationStatus::authorizedWhenInUse;
  } else {
    device.useNoFix();
    device.promptAnswer = AuthorizationStatus::denied;
  }
}

}  // namespace yumbora
