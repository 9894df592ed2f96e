#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::notifications {

// The application's registration with the push service of the device (the APNs stand-in). Registering
// hands a device token to the app delegate's handler on the main queue; the token is the same for the
// whole run. The push messaging client receives it and, on this machine, needs nothing from it.
class RemoteNotifications {
public:
  using DeviceToken = std::vector<std::uint8_t>;

  static RemoteNotifications& shared();

  // The app delegate's did-register-with-device-token.
  void setDeviceTokenHandler(std::function<void(const DeviceToken&)> handler);
  // Queues the hand-over of the device token on the main queue.
  void registerForRemoteNotifications();
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  int registrationCount() const { return registrations_; }

private:
  std::function<void(const DeviceToken&)> handler_;
  DeviceToken token_;
  bool registered_ = false;
  int registrations_ = 0;
};

}  // namespace platform::notifications
