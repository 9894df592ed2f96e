/*
 * Fills the booking form from the stored user, asks the service for a day's times and sends the
 * booking. Both requests raise inProgress, then finish in a block on the main queue that lowers it
 * and either stores the answer or publishes the service's message through showError.
 * fetchTimeSlots also keeps the restaurant's id that createBooking sends, so it has to run first.
 */
#include "reservations/TableReservationViewModel.h"

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "reservations/TableRecords.h"

namespace yumbora {

using platform::foundation::Json;

std::string TableReservationViewModel::wireDate(platform::foundation::Date date) {
  // The fixed locale keeps the month's short name the same whatever the device's language;
  // shownDate's text follows that language and must not be sent in its place.
  return platform::foundation::DateFormatter::posix("dd-MMM-yyyy").string(date);
}

std::string TableReservationViewModel::shownDate(platform::foundation::Date date) {
  return platform::foundation::DateFormatter("dd-MMM-yyyy").string(date);
}

std::vector<std::string> TableReservationViewModel::splitSlots(const std::string& booking) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The bound includes size() so that a text ending in a comma takes one more, empty turn; substr
  // accepts that position. "18:00,,19:00" gives "18:00" at 0, an empty piece at 6 that is dropped,
  // then "19:00" from 7, where no comma is left and the loop ends.
  while (start <= booking.size()) {
    const auto comma = booking.find(',', start);
    const auto piece = booking.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

void TableReservationViewModel::prefillUserDetails() {
  if (prefilled_) return;
  prefilled_ = true;
  auto user = StoredValues::userData();
  txtname = (user ? user->firstName : std::string()) + " " + (user ? user->lastName : std::string());
  txtEmail = user ? user->username : std::string();
  txtMobile = user ? user->phoneNumber : std::string();
}

void TableReservationViewModel::fetchTimeSlots(std::int64_t restaurantId) {
  resturantId = restaurantId;
  Json parameters{{"date", wireDate(*selectData)}, {"restaurant_id", restaurantId}};
  inProgress = true;
  // The captured shared_from_this keeps the model alive until the answer has been handled; it
  // needs a shared_ptr to own the model already.
  APIManager().requestBuilder<TableReservationModel>(
      parameters, std::nullopt, {}, AppConstants::bookingTimeSlotURL(), HTTPMethod::GET, BodyType::formURLEncoded,
      false,
      [self = shared_from_this()](std::string message, std::optional<TableReservationModel> record,
                                  std::optional<Json>) {
        platform::foundation::DispatchQueue::main().async([self, message = std::move(message), record]() {
          self->inProgress = false;
          if (!record) {
            self->errorMessage = message;
            self->showError = true;
            return;
          }
          auto times = splitSlots(record->booking);
          for (const auto& time : times) platform::foundation::logLine(time);
          self->arrTime = std::move(times);
        });
      });
}

void TableReservationViewModel::createBooking(std::function<void(const std::string&)> completion) {
  Json parameters{{"customer_id", std::to_string(StoredValues::customerId().value_or(0))},
                  {"restaurant_id", resturantId},
                  {"guest_count", std::to_string(*txtNpOfPeople)},
                  {"booking_date", wireDate(*selectData)},
                  {"booking_time", *selectTime},
                  {"customer_name", *txtname},
                  {"booking_email", *txtEmail},
                  {"booking_phone", *txtMobile},
                  {"booking_instruction", *txtTextView},
                  {"type", "iOS"}};
  inProgress = true;
  APIManager().requestBuilder<ReservationModel>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "bookings/", HTTPMethod::POST, BodyType::formURLEncoded,
      false,
      [self = shared_from_this(), completion = std::move(completion)](
          std::string message, std::optional<ReservationModel> record, std::optional<Json>) mutable {
        // The record and completion are moved on into the main-queue block, which is why the outer
        // lambda is mutable.
        platform::foundation::DispatchQueue::main().async(
            [self, message = std::move(message), record = std::move(record), completion = std::move(completion)]() {
              self->inProgress = false;
              if (record) {
                // arrReservation is a plain field that announces nothing, so it is filled before
                // the published flag; whoever reacts to the flag then finds the new record.
                self->arrReservation = *record;
                self->isNavigationViewDetails = true;
                if (completion) completion("");
                return;
              }
              if (completion) completion(message);
              self->errorMessage = message;
              self->showError = true;
              self->isNavigationViewDetails = false;
            });
      });
}

}  // namespace yumbora
