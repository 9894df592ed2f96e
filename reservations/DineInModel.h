#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/state/ObservableObject.h"
#include "reservations/TableCode.h"

namespace yumbora {

// What the dine-in sheets share: the table's code, the restaurant it names, and the request for the table.
// Made with std::make_shared; every call and answer is on the main thread.
class DineInModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<DineInModel> {
public:
  platform::ui::Published<std::optional<TableCode>> tableCode{this};
  platform::ui::Published<std::string> restaurantName{this};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};

  // Reads a scanned or typed code; a table code is looked up and `found` told whether the service knows it.
  // Anything else is refused with a message (and `found` told false).
  void useCode(const std::string& text, std::function<void(bool)> found);
  // Asks the restaurant for the table; `sent` is told whether the service took the request.
  void sendRequest(const std::string& tableNumber, std::int64_t persons, std::function<void(bool)> sent);

private:
  void fail(const std::string& message);
};

}  // namespace yumbora
