#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/OrderRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The view model of the settings and account-deletion screens and the order picker: deleting the signed-in
// account and loading the diner's completed orders.
class SettingViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<SettingViewModel> {
public:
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

private:
  bool deletionUnderWay_ = false;
  bool deleted_ = false;
};

}  // namespace yumbora
