/*
 * Sends two requests for the signed-in customer, one that deletes the account and one that loads
 * completed orders. Both take the customer id from stored values, raise `inProgress` before
 * sending and handle the answer on the main queue, where the published fields change. A failure in
 * either becomes an alert text plus `showError`.
 */
#include "account/SettingViewModel.h"

#include "account/AccountForms.h"
#include "account/SessionEnding.h"
#include "models/FieldTable.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

// The completed orders of the order picker; an answer without "data" is an empty list.
struct CompletedOrdersModel {
  std::vector<OrderModel> data;
};
YUMBORA_DECLARE_RECORD(CompletedOrdersModel);

using namespace fields;
YUMBORA_DEFINE_RECORD(CompletedOrdersModel, list("data", &CompletedOrdersModel::data, Nested::Pass, 1))

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

void SettingViewModel::deleteAccount(std::function<void(bool)> completion) {
  // Both flags are needed: the first blocks a second tap while the answer is awaited, the second
  // blocks calls after a success, when the first is already false again.
  if (deletionUnderWay_ || deleted_) return;
  deletionUnderWay_ = true;
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  // The shared pointer in the callbacks keeps this object alive until the answer has been handled,
  // even if the screen is gone.
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json::object()), std::nullopt, {std::to_string(customer)}, usersBaseURL(), HTTPMethod::DELETE,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async([self, message, record, completion] {
          // Cleared before the outcome is looked at, so a refused deletion can be tried again.
          self->deletionUnderWay_ = false;
          self->inProgress = false;
          if (!record) {
            self->errorMessage = message.empty() ? std::string(FailureMessage::noMessage) : message;
            self->showError = true;
            return;
          }
          self->deleted_ = true;
          clearSignedInSession();
          if (completion) completion(true);
        });
      });
}

void SettingViewModel::fetchOrders() {
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<CompletedOrdersModel>(
      Json{{"customer_id", customer}, {"completed", "1"}}, std::nullopt, {}, AppConstants::apiBase() + "orders/",
      HTTPMethod::GET, BodyType::formURLEncoded, false,
      [self](std::string message, std::optional<CompletedOrdersModel> record, std::optional<Json>) {
        DispatchQueue::main().async([self, message, record] {
          self->inProgress = false;
          if (record) {
            self->arrOrder = record->data;
            return;
          }
          // On a failure the list loaded earlier stays as it was.
          self->errorMessage = message.empty() ? std::string(FailureMessage::noMessage) : message;
          self->showError = true;
        });
      });
}

}  // namespace yumbora
