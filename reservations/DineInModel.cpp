/*
 * Turns a code into a known restaurant and then sends the table request, publishing progress and
 * errors for the sheets. A successful useCode has to come before sendRequest, which needs the
 * stored table code. Both raise inProgress, call the service and finish on the main queue, where
 * they lower it before reporting the result.
 */
#include "reservations/DineInModel.h"

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "platform/foundation/DispatchQueue.h"
#include "reservations/TableRecords.h"

namespace yumbora {

using platform::foundation::Json;

// The text is set before the flag, so an alert opened by showError already has its new message.
void DineInModel::fail(const std::string& message) {
  errorMessage = message;
  showError = true;
}

void DineInModel::useCode(const std::string& text, std::function<void(bool)> found) {
  auto parsed = parseTableCode(text);
  // A refusal calls `found` before useCode returns and leaves any earlier table code in place.
  if (auto* refusal = std::get_if<std::string>(&parsed)) {
    fail(*refusal);
    if (found) found(false);
    return;
  }
  const auto code = std::get<TableCode>(parsed);
  inProgress = true;
  // The captured `self` keeps the model alive until the answer arrives, even if the sheets have
  // gone by then.
  APIManager().requestBuilder<DineInTableModel>(
      Json::object(), std::nullopt, {code.restaurantCode}, AppConstants::apiBase() + "dine-in/tables/", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [self = shared_from_this(), code, found = std::move(found)](
          std::string message, std::optional<DineInTableModel> table, std::optional<Json>) mutable {
        platform::foundation::DispatchQueue::main().async(
            [self, code, found = std::move(found), message = std::move(message), table]() {
              self->inProgress = false;
              if (!table) {
                self->fail(message);
                if (found) found(false);
                return;
              }
              // Both fields are stored before `found` runs, because the sheets it leads to read
              // them.
              self->tableCode = code;
              self->restaurantName = table->restaurantName;
              if (found) found(true);
            });
      });
}

void DineInModel::sendRequest(const std::string& tableNumber, std::int64_t persons, std::function<void(bool)> sent) {
  if (!*tableCode) {
    fail(kNotATableCodeMessage);
    if (sent) sent(false);
    return;
  }
  Json parameters{{"restaurant_code", (*tableCode)->restaurantCode},
                  {"table_number", tableNumber},
                  {"guest_count", std::to_string(persons)}};
  inProgress = true;
  APIManager().requestBuilder<DineInRequestModel>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "dine-in/requests/", HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self = shared_from_this(), sent = std::move(sent)](std::string message, std::optional<DineInRequestModel> made,
                                                          std::optional<Json>) mutable {
        platform::foundation::DispatchQueue::main().async(
            [self, sent = std::move(sent), message = std::move(message), made]() {
              self->inProgress = false;
              if (!made) {
                self->fail(message);
                if (sent) sent(false);
                return;
              }
              // An empty name in the answer keeps the one from the lookup.
              if (!made->restaurantName.empty()) self->restaurantName = made->restaurantName;
              if (sent) sent(true);
            });
      });
}

}  // namespace yumbora
