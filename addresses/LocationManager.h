#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/location/LocationManager.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The app's one source of the diner's position: runs a handler once a fresh fix is known. The first request
// asks for when-in-use permission; later ones start updates, keep the first delivery's latest fix and stop.
// The handler reads the fix from `location`. Main thread only.
class LocationManager : public platform::ui::ObservableObject, public platform::location::LocationManagerDelegate {
public:
  static LocationManager& shared();
  // A new shared instance, as at the start of a run (tests).
  static void resetShared();

  LocationManager();

  std::unique_ptr<platform::location::LocationManager> manager;
  bool locationAllow = false;
  bool hasAskForPermission = false;
  std::optional<platform::location::Location> location;
  std::function<void()> locationFetched;

  void startLocationUpdate(std::function<void()> handler);
  // The permission step of the first request, without a handler (the directions of other screens).
  void askPermission();

  void locationManagerDidChangeAuthorization(platform::location::LocationManager& manager,
                                             platform::location::AuthorizationStatus status) override;
  void locationManagerDidUpdateLocations(platform::location::LocationManager& manager,
                                         const std::vector<platform::location::Location>& locations) override;
  // When no position can be found the waiting handler runs once (with whatever fix is kept) and is cleared,
  // so a screen waiting on it never waits for ever.
  void locationManagerDidFail(platform::location::LocationManager& manager,
                              const platform::location::LocationError& error) override;

private:
  void runHandlerKeepingIt();
  void runHandlerOnce();
};

// Sets the device's location service up from the program's --location fix: with one, permission is given when
// asked and every fix is that position; without one, permission is refused and no fix can be had.
void configureDeviceLocation();

}  // namespace yumbora
