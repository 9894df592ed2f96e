#pragma once

#include <optional>
#include <vector>

#include "platform/foundation/WeakReference.h"
#include "platform/location/Location.h"

namespace platform::location {

class LocationManager;

// What a LocationManager reports. Every call comes on the main queue, after the call that caused it returned.
class LocationManagerDelegate {
public:
  virtual ~LocationManagerDelegate() = default;
  virtual void locationManagerDidChangeAuthorization(LocationManager& manager, AuthorizationStatus status) = 0;
  virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) = 0;
  virtual void locationManagerDidFail(LocationManager&, const LocationError&) {}
};

// One client of the device's location service. A new delegate hears the current status once; after that it
// hears each change. Main thread only.
class LocationManager {
public:
  LocationManager();
  ~LocationManager();
  LocationManager(const LocationManager&) = delete;
  LocationManager& operator=(const LocationManager&) = delete;

  // Not owned; must outlive the manager or be replaced first.
  void setDelegate(LocationManagerDelegate* delegate);
  LocationManagerDelegate* delegate() const { return delegate_; }

  double desiredAccuracy = kLocationAccuracyBest;

  AuthorizationStatus authorizationStatus() const;
  // Shows the permission prompt while the status is not determined; otherwise nothing.
  void requestWhenInUseAuthorization();
  // Fixes arrive while updating and permission is given; without permission it fails with `denied`.
  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdating() const { return updating_; }

  // The latest fix this manager received.
  std::optional<Location> location() const { return location_; }

private:
  friend class LocationDevice;
  void statusChanged(AuthorizationStatus status);
  void received(std::vector<Location> locations);
  void failed(LocationError error);

  LocationManagerDelegate* delegate_ = nullptr;
  bool updating_ = false;
  std::optional<Location> location_;
  platform::foundation::WeakAnchor<LocationManager> anchor_{this};
};

}  // namespace platform::location
