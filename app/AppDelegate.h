#pragma once

#include <optional>
#include <string>

#include "app/LaunchTasks.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace yumbora {

// The application delegate: the launch configuration, the push token and push callbacks, the scene
// configuration and the URLs handed back to the app.
class AppDelegate final : public platform::notifications::UserNotificationCenterDelegate,
                          public platform::notifications::MessagingDelegate {
public:
  explicit AppDelegate(LaunchTasks tasks = {}) : tasks_(std::move(tasks)) {}
  ~AppDelegate() override;

  // Runs the launch configuration; true.
  bool didFinishLaunching();
  // The connecting scene's configuration name; refreshes the site settings while signed in.
  std::string configurationForConnectingScene();
  // A URL handed to the app: the payment client first, then the sign-in client.
  bool openURL(const std::string& url);

  void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token);
  void messagingDidReceiveRegistrationToken(platform::notifications::Messaging& messaging,
                                            std::optional<std::string> token) override;
  void userNotificationCenterWillPresentNotification(platform::notifications::UserNotificationCenter& center,
                                                     const platform::notifications::Notification& notification,
                                                     std::function<void(unsigned options)> completion) override;
  void userNotificationCenterDidReceiveNotificationResponse(
      platform::notifications::UserNotificationCenter& center,
      const platform::notifications::NotificationResponse& response, std::function<void()> completion) override;

  // Keeps "device_token" current and, while signed in, has the user updated when it changed.
  static void storeRegistrationToken(const std::optional<std::string>& token);
  // The launch's site-settings request: a received record is stored and announced on the main queue.
  static void fetchSiteSettings(std::function<void()> completion);
  // The dietary list, stored under "dietary" (the launch task).
  void fetchDietaries();
  const LaunchTasks& launchTasks() const { return tasks_; }
  // Starts the network monitor and waits for its first path (once, within a deadline), so the launch's
  // requests are sent on a known network instead of being refused as offline.
  static void startNetworkMonitor();

private:
  void launchConfiguration();
  LaunchTasks tasks_;
  bool registered_ = false;
};

}  // namespace yumbora
