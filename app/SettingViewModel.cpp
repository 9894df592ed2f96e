/*
 * Sends the account deletion, order list and notification requests and turns their answers into
 * published state. Each request sets `inProgress` before it leaves; its callback moves to the main
 * queue, clears the flag and then applies the record or fills `errorMessage` before raising
 * `showError`. The callbacks hold a shared pointer to the view model, so it must be owned by a
 * `shared_ptr` when a request is made and lives until the answer is handled.
 */
#include "app/SettingViewModel.h"

#include "app/SessionClearing.h"
#include "models/FieldTable.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/FailureMessages.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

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

namespace {

constexpr int kSettingsRoleId = 5;

// A failure may come without a text; the alert then shows the fixed `noMessage` text instead of an
// empty one.
std::string settingsFailureText(const std::string& message) {
  return message.empty() ? std::string(FailureMessage::noMessage) : message;
}

std::string settingsUsersURL() { return AppConstants::apiBase() + "users/"; }

}  // namespace

void SettingViewModel::deleteAccount(std::function<void(bool)> completion) {
  // The first flag blocks a second call until the answer arrives, the other blocks it after a
  // success. A refusal clears the first, so the diner can try again.
  if (deletionUnderWay_ || deleted_) return;
  deletionUnderWay_ = true;
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      Json{{"role_id", kSettingsRoleId}}, std::nullopt, {std::to_string(customer)}, settingsUsersURL(),
      HTTPMethod::DELETE, BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        // The two deletion flags are plain bools without a lock, so they are changed on the main
        // queue, and `deleteAccount` belongs there too.
        DispatchQueue::main().async([self, message, record, completion] {
          self->deletionUnderWay_ = false;
          self->inProgress = false;
          if (!record) {
            self->errorMessage = settingsFailureText(message);
            self->showError = true;
            return;
          }
          // Set before the session is cleared and `completion` runs, because `deletionUnderWay_`
          // is already false and would no longer stop a deletion asked for from there.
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
            // Replaces the whole list; a failed request leaves the earlier orders in place.
            self->arrOrder = record->data;
            return;
          }
          self->errorMessage = settingsFailureText(message);
          self->showError = true;
        });
      });
}

bool SettingViewModel::updateNotificationSettings(const std::array<std::string, 7>& values,
                                                  std::function<void()> refused) {
  auto customer = StoredValues::customerId();
  // An id of 0 or below counts as signed out even when the flag is set. Nothing is published and
  // `refused` does not run; the caller learns of it from the result.
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin) || !customer || *customer <= 0)
    return false;
  Json parameters = Json::object();
  for (std::size_t index = 0; index < values.size(); ++index)
    parameters[kNotificationPreferenceKeys[index]] = values[index];
  parameters["role_id"] = kSettingsRoleId;
  inProgress = true;
  APIManager().requestBuilder<UserModel>(
      parameters, std::nullopt, {std::to_string(*customer)}, settingsUsersURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self = shared_from_this(), refused = std::move(refused), customer = *customer](
          std::string message, std::optional<UserModel> user, std::optional<Json>) mutable {
        DispatchQueue::main().async([self = std::move(self), refused = std::move(refused), customer,
                                     message = std::move(message), user = std::move(user)]() mutable {
          self->inProgress = false;
          // The stored id is compared again when the answer arrives, as the diner may have changed
          // meanwhile: an answer for diner 7 does not overwrite the record of diner 9, and no
          // alert is raised.
          if (user) {
            // Only the signed-in diner's own record replaces the stored one.
            if (user->id == customer && StoredValues::customerId() == customer) StoredValues::setUserData(*user);
            return;
          }
          self->errorMessage = settingsFailureText(message);
          self->showError = true;
          if (refused) refused();
        });
      });
  // True means the request was handed over, not that the service accepted it.
  return true;
}

}  // namespace yumbora
