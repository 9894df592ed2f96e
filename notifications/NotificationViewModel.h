#pragma once

#include <memory>
#include <string>
#include <vector>

#include "models/NotificationRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Loads the signed-in diner's notifications ("system-notifications", the whole list at once) for the
// notifications screen, which owns one.
class NotificationViewModel : public platform::ui::ObservableObject,
                              public std::enable_shared_from_this<NotificationViewModel> {
public:
  // What a 200 answer that is not a list of notifications shows.
  static constexpr const char* kUnreadableList = "We could not read your notifications. Please try again later.";

  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this, ""};
  // The last load failed (it stays so after its alert is read, until a load succeeds).
  platform::ui::Published<bool> loadFailed{this, false};
  platform::ui::Published<std::vector<NotificationModel>> notificationList{this};
  platform::ui::Published<std::vector<NotificationModel>> filterNotification{this};

  void fetchNotifications();
};

}  // namespace yumbora
