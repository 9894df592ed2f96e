/*
 * Makes a random device token on the first registration and reports that same token to the
 * handler, on the main queue, at every registration.
 */
#include "platform/notifications/RemoteNotifications.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Uuid.h"

namespace platform::notifications {

RemoteNotifications& RemoteNotifications::shared() {
  static RemoteNotifications* instance = new RemoteNotifications;
  return *instance;
}

void RemoteNotifications::setDeviceTokenHandler(std::function<void(const DeviceToken&)> handler) {
  handler_ = std::move(handler);
}

void RemoteNotifications::registerForRemoteNotifications() {
  if (token_.empty()) {
    // 32 bytes, as the device's push service hands out.
    for (int i = 0; i < 2; ++i) {
      // A UUID has 16 bytes, so two rounds give 32.
      auto bytes = platform::foundation::Uuid::random().bytes();
      token_.insert(token_.end(), bytes.begin(), bytes.end());
    }
  }
  platform::foundation::DispatchQueue::main().async([this] {
    registered_ = true;
    ++registrations_;
    // Looked up when the task runs, so a handler set just after registering can still be called.
    if (handler_) handler_(token_);
  });
}

}  // namespace platform::notifications
