#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Saves the notification preferences to the signed-in diner's service record ("users/{id}"), all seven
// at once. The preferences screen owns one.
class NotificationSettingViewModel : public platform::ui::ObservableObject,
                                     public std::enable_shared_from_this<NotificationSettingViewModel> {
public:
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this, ""};

  // The seven codes in the order of kNotificationPreferenceKeys. Sends nothing while nobody is signed in
  // (false). A success answer that is the signed-in diner's record becomes the stored user; a refusal
  // sets the failure report and then calls `refused` on the main queue.
  bool updateNotificationSettings(const std::array<std::string, 7>& codes, std::function<void()> refused = {});
};

}  // namespace yumbora
