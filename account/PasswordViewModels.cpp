/*
 * Sends a new password for two cases, a reset after verification and a change by a signed-in
 * customer, both as a form POST to the user's change-password path. A decoded record means
 * success, and the outcome is applied on the main queue. changePassword checks nothing itself, so
 * validate has to pass first.
 */
#include "account/PasswordViewModels.h"

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/FailureMessages.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

// The stored user is copied once, at construction.
ResetPasswordViewModel::ResetPasswordViewModel() : userData(StoredValues::userData()) {}

// The value sent is confirPassword; it is not compared with passwordString here, so the two must
// already agree.
void ResetPasswordViewModel::resetPassword(std::int64_t userId,
                                           std::function<void(std::optional<std::string>)> completion) {
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"password", confirPassword.get()}}), std::nullopt, {},
      usersBaseURL() + std::to_string(userId) + "/change-password", HTTPMethod::POST, BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async([self, message, record, completion] {
          self->inProgress = false;
          if (record) {
            completion(std::nullopt);
            return;
          }
          // The completion and the alert get the same text, and the completion runs before the
          // alert state is set.
          const auto shown = FailureMessage::orNoMessage(message);
          completion(shown);
          self->errorMessage = shown;
          self->showError = true;
        });
      });
}

// Stops at the first failing check, so one message shows at a time. With the old password filled
// and both others blank, it asks for the new password.
bool ChangePasswordViewModel::validate() {
  auto fail = [this](const char* message) {
    errorMessage = std::string(message);
    showError = true;
    return false;
  };
  if (isBlankEntry(txtOldPassword.get())) return fail("Please enter old password");
  if (isBlankEntry(txtNewPassword.get())) return fail("Please enter new password");
  if (isBlankEntry(txtConfiPassword.get())) return fail("Please confirm new password");
  if (txtNewPassword.get() != txtConfiPassword.get()) return fail("Please the same password");
  return true;
}

void ChangePasswordViewModel::changePassword() {
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"current_password", txtOldPassword.get()}, {"password", txtNewPassword.get()}}), std::nullopt,
      {}, usersBaseURL() + std::to_string(customer) + "/change-password", HTTPMethod::POST, BodyType::formURLEncoded,
      false, [self](std::string message, std::optional<UserModel> record, std::optional<Json>) {
        DispatchQueue::main().async([self, message, record] {
          self->inProgress = false;
          // Success and failure share errorMessage and showError, so showError being set does not
          // by itself mean that the change failed.
          self->errorMessage =
              record ? std::string("Password has been updated successfully") : FailureMessage::orNoMessage(message);
          self->showError = true;
        });
      });
}

}  // namespace yumbora
