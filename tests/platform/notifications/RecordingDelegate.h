/*
 * Plays the app's delegate in tests, keeping a copy of each notification and response and calling
 * the completion before it returns, so the centre has its answer within the same call.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/UserNotificationCenter.h"

namespace platform::notifications::testing {

// Presents every notification with the options it is given and records what reached it.
struct RecordingDelegate : UserNotificationCenterDelegate {
  // Read at each presentation, so a test can change it between two pushes.
  unsigned options = PresentationBadge | PresentationSound | PresentationBanner;
  std::vector<Notification> presented;
  std::vector<NotificationResponse> responses;
  // Runs after the notification is recorded and before the completion is called; skipped while
  // empty.
  std::function<void()> onPresent;

  void userNotificationCenterWillPresentNotification(UserNotificationCenter&, const Notification& notification,
                                                     std::function<void(unsigned)> completion) override {
    presented.push_back(notification);
    if (onPresent) onPresent();
    completion(options);
  }
  void userNotificationCenterDidReceiveNotificationResponse(UserNotificationCenter&,
                                                            const NotificationResponse& response,
                                                            std::function<void()> completion) override {
    responses.push_back(response);
    completion();
  }
};

}  // namespace platform::notifications::testing
