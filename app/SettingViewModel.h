#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/OrderRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The view model the settings, account-deletion and notification-preference screens and the order picker
// share as a type, each screen making its own: deleting the signed-in account, loading the diner's completed
// orders and saving the notification preferences.
class SettingViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<SettingViewModel> {
public:
  // The seven notification preferences, in the order they are given and sent.
  static constexpr std::array<const char*, 7> kNotificationPreferenceKeys{
      "order_place", "order_accept", "order_reject",    "order_delivered",
      "book_table",  "book_status",  "important_update"};

  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<std::vector<OrderModel>> arrOrder{this};

  // DELETE "users/{customer id}". Once the service accepted it the session ends on the device (as a sign-out
  // does) and `completion` gets true on the main queue; a refusal raises the alert and changes nothing stored.
  // One deletion is sent however often this is called: a call while one is under way, or after one
  // succeeded, does nothing.
  void deleteAccount(std::function<void(bool)> completion);
  // GET "orders/" with the customer id and "completed" "1"; replaces `arrOrder` on success.
  void fetchOrders();
  // POST "users/{customer id}" with the seven values (in the order of kNotificationPreferenceKeys) as they
  // stand and "role_id" 5. Sends nothing while nobody is signed in (false). A success answer that is the
  // signed-in diner's record becomes the stored user; a refusal raises the alert and then calls `refused` on
  // the main queue.
  bool updateNotificationSettings(const std::array<std::string, 7>& values, std::function<void()> refused = {});

private:
  bool deletionUnderWay_ = false;
  bool deleted_ = false;
};

}  // namespace yumbora
