#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/WeakReference.h"
#include "platform/notifications/AuthorizationBackend.h"
#include "platform/notifications/ExtensionHost.h"
#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

class UserNotificationCenter;

// The app's side of the notification centre: how a notification that arrives while the app is in front
// is presented, and what happens when the person opens one. Both are called on the main queue.
class UserNotificationCenterDelegate {
public:
  virtual ~UserNotificationCenterDelegate() = default;
  // Call the completion with the options to present the notification with (none: it is not shown).
  virtual void userNotificationCenterWillPresentNotification(UserNotificationCenter& center,
                                                             const Notification& notification,
                                                             std::function<void(unsigned options)> completion) = 0;
  // The person opened the notification. Call the completion when done.
  virtual void userNotificationCenterDidReceiveNotificationResponse(UserNotificationCenter& center,
                                                                    const NotificationResponse& response,
                                                                    std::function<void()> completion) = 0;
};

// The notification centre of this machine. A remote notification goes through the extension host (a
// mutable one may get its picture), then to the delegate's will-present, and is kept among the delivered
// notifications when the delegate presents it with banner, list or alert. Opening a delivered notification
// (the person's tap: automation or a test drives it) goes to the delegate's did-receive. Everything runs on
// the main queue; receiveRemoteNotification may be called from any thread.
class UserNotificationCenter {
public:
  static UserNotificationCenter& current();

  UserNotificationCenter();
  ~UserNotificationCenter();
  UserNotificationCenter(const UserNotificationCenter&) = delete;
  UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

  // Not owned; the delegate must outlive its registration (or be replaced by null first).
  void setDelegate(UserNotificationCenterDelegate* delegate);
  UserNotificationCenterDelegate* delegate() const;

  // Permission: granted here by default (GrantingAuthorization); tests install a ScriptedAuthorization.
  // The completion is called on the backend's thread, as the system answers on a queue of its choosing.
  void setAuthorizationBackend(std::shared_ptr<AuthorizationBackend> backend);
  void requestAuthorization(unsigned options, AuthorizationCompletion completion);
  // What the last answer was: nothing before any answer.
  std::optional<bool> isAuthorized() const;

  ExtensionHost& extensionHost() { return extensionHost_; }

  // A push arrived (from the push channel, or as automation hands one): its payload becomes a notification
  // with a fresh identifier, which is returned.
  std::string receiveRemoteNotification(const Json& payload);
  // The same for a request made elsewhere (its identifier is kept).
  void receive(NotificationRequest request);

  // Delivered notifications, oldest first: those the delegate presented, the latest kMostDelivered of them.
  // A picture of a notification that leaves the list (opened, removed, pushed out, or never shown) is
  // handed back to the extension, which may delete it.
  static constexpr std::size_t kMostDelivered = 20;
  std::vector<Notification> deliveredNotifications() const;
  void removeAllDeliveredNotifications();
  // The person opens the delivered notification with this identifier (it leaves the list); false when
  // there is none. Without a delegate the tap is dropped. Call the open operations on the main queue.
  bool open(const std::string& identifier, std::string actionIdentifier = kDefaultActionIdentifier);
  // Opens the latest delivered notification; false when none is delivered.
  bool openLatest();
  // Opens a notification the delegate did not present (the person tapped it from the lock screen); the
  // notification is built from the payload.
  void openRemoteNotification(const Json& payload);

  // Called on the main queue after each presentation decision (options 0: not shown).
  using PresentationObserver = std::function<void(const Notification&, unsigned options)>;
  void setPresentationObserver(PresentationObserver observer);

private:
  void present(NotificationRequest request);
  void respond(Notification notification, std::string actionIdentifier);
  void releaseUnusedAttachments();

  mutable std::mutex mutex_;
  UserNotificationCenterDelegate* delegate_ = nullptr;
  std::shared_ptr<AuthorizationBackend> authorization_;
  std::optional<bool> authorized_;
  std::vector<Notification> delivered_;
  // Pushes received and not yet decided on (in the extension or with the delegate).
  std::size_t onTheirWay_ = 0;
  PresentationObserver presentationObserver_;
  ExtensionHost extensionHost_;
  // Last, so the references it hands out go null before anything else of this object is torn down.
  platform::foundation::WeakAnchor<UserNotificationCenter> anchor_{this};
};

}  // namespace platform::notifications
