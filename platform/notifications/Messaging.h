#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/WeakReference.h"
#include "platform/notifications/PushTransport.h"
#include "platform/notifications/RemoteNotifications.h"

namespace platform::notifications {

class Messaging;
class UserNotificationCenter;

// The app's side of the push messaging client.
class MessagingDelegate {
public:
  virtual ~MessagingDelegate() = default;
  // A new registration token (or the current one, when the delegate is set and a token is known). Called
  // on the main queue.
  virtual void messagingDidReceiveRegistrationToken(Messaging& messaging, std::optional<std::string> token) = 0;
};

// The push messaging client: a registration token and its refresh, the device token hand-over, and the
// pushes its transport receives, which it hands to the notification centre as remote notifications.
// Nothing works before configure() (the platform's one-time configuration call) installed a transport.
class Messaging {
public:
  using TokenCompletion = PushTransport::TokenCompletion;

  static Messaging& messaging();

  Messaging();
  ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  // Installs the transport and the notification centre pushes go to, and starts receiving. A second call
  // does nothing (tests may install a scripted transport before the app configures).
  void configure(std::unique_ptr<PushTransport> transport, UserNotificationCenter& center);
  bool isConfigured() const;
  // Stops receiving and forgets the transport (tests, and the end of the run).
  void reset();

  // Not owned; the delegate must outlive its registration.
  void setDelegate(MessagingDelegate* delegate);
  MessagingDelegate* delegate() const;

  // The current registration token; the completion is called on the main queue with the token or the
  // error (not configured, the service unreachable).
  void token(TokenCompletion completion);
  std::optional<std::string> fcmToken() const;

  // The device's push token: kept, and not needed by this machine's transport.
  void setAPNSToken(const RemoteNotifications::DeviceToken& token);
  std::optional<RemoteNotifications::DeviceToken> apnsToken() const;

  // A push as the transport (or automation) hands it: it goes to the notification centre.
  void deliver(const Json& payload);

private:
  void noteToken(const std::string& token);

  mutable std::mutex mutex_;
  std::unique_ptr<PushTransport> transport_;
  UserNotificationCenter* center_ = nullptr;
  MessagingDelegate* delegate_ = nullptr;
  std::optional<std::string> token_;
  std::optional<RemoteNotifications::DeviceToken> apnsToken_;
  // Last, so the references it hands out go null before anything else of this object is torn down.
  platform::foundation::WeakAnchor<Messaging> anchor_{this};
};

}  // namespace platform::notifications
