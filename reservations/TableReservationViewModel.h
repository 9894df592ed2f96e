#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/ReservationRecords.h"
#include "platform/foundation/Date.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The booking data of the table-booking form and its two requests: the times a restaurant offers on the
// chosen day, and the booking. Made with std::make_shared; every call and every answer is on the main thread.
class TableReservationViewModel : public platform::ui::ObservableObject,
                                  public std::enable_shared_from_this<TableReservationViewModel> {
public:
  platform::ui::Published<std::vector<std::string>> arrTime{this};
  platform::ui::Published<platform::foundation::Date> selectData{this, platform::foundation::Date::now()};
  platform::ui::Published<std::string> selectTime{this};
  platform::ui::Published<std::string> selectedTimeCategory{this};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<std::int64_t> txtNpOfPeople{this, 1};
  platform::ui::Published<std::string> txtname{this};
  platform::ui::Published<std::string> txtEmail{this};
  platform::ui::Published<std::string> txtMobile{this};
  platform::ui::Published<std::string> txtTextView{this};
  platform::ui::Published<bool> isNavigationViewDetails{this, false};
  std::int64_t resturantId = 0;
  ReservationModel arrReservation;

  // The stored user's name, e-mail address and phone number. Once per form: what the diner typed for this
  // booking is kept when the personal details come on screen again.
  void prefillUserDetails();
  bool hasPrefilled() const { return prefilled_; }
  // The times offered on `selectData` at the restaurant; a failure leaves the earlier times and shows its text.
  void fetchTimeSlots(std::int64_t restaurantId);
  // Sends the booking; `completion` gets "" when it was taken, else the service's message.
  void createBooking(std::function<void(const std::string&)> completion);

  // "dd-MMM-yyyy" as the service reads it (POSIX locale, Gregorian calendar, the device's time zone).
  static std::string wireDate(platform::foundation::Date date);
  // The day as the diner reads it, in the device's locale.
  static std::string shownDate(platform::foundation::Date date);
  // The pieces of a "booking" text, in order, blanks kept, empty pieces dropped.
  static std::vector<std::string> splitSlots(const std::string& booking);

private:
  bool prefilled_ = false;
};

}  // namespace yumbora
