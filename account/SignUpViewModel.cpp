/*
 * Checks the sign-up form and sends it to the service. signUp() does not check anything itself, so
 * validate() has to come first. The answer is handled on the main queue, where the user is stored
 * before the completion runs, because the screen reads that stored user next.
 */
#include "account/SignUpViewModel.h"

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

namespace {
// Both bounds are allowed: 6 and 20 characters pass, 5 and 21 fail. The messages in validate()
// spell the numbers out and must change with them.
constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestPassword = 20;
}  // namespace

// Stops at the first failure, with blank entries tested before formats. A malformed address
// together with a blank password therefore reports the password first.
bool SignUpViewModel::validate() {
  auto fail = [this](const char* message) {
    errorMessage = std::string(message);
    showError = true;
    return false;
  };
  if (isBlankEntry(txtName.get())) return fail("Please enter name");
  if (isBlankEntry(txtUserName.get())) return fail("Please enter email address");
  if (isBlankEntry(txtMobileNumber.get())) return fail("Please enter mobile number");
  if (isBlankEntry(txtPassword.get())) return fail("Please enter password");
  if (!isValidEmailAddress(txtUserName.get())) return fail("Please enter valid email address");
  const auto length = entryLength(txtPassword.get());
  if (length < kShortestPassword) return fail("The password must be at least 6 characters long");
  if (length > kLongestPassword) return fail("The password must be at most 20 characters long");
  return true;
}

void SignUpViewModel::signUp(std::function<void(bool)> completion) {
  Json parameters{{"username", txtUserName.get()},
                  {"password", txtPassword.get()},
                  {"first_name", txtName.get()},
                  {"phone_number", txtMobileNumber.get()},
                  {"referred_by", txtReferalCode.get()}};
  // Without a stored push token the request carries no device_id at all.
  if (auto token = storedPushToken()) parameters["device_id"] = *token;
  parameters["device_type"] = "iOS";
  inProgress = true;
  // Keeps the model alive until the answer arrives; the model must be owned by a shared_ptr for
  // this to work.
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(std::move(parameters)), std::nullopt, {}, AppConstants::signupURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        platform::foundation::DispatchQueue::main().async([self, message, record, completion] {
          self->inProgress = false;
          // A record with id 0 counts as a failure. If its message is empty too, the alert shows
          // the general text and the completion gets false.
          if (record && record->id != 0) {
            self->signUpData = *record;
            StoredValues::setUserData(*record);
            platform::foundation::UserDefaults::standard().set(StoredKey::customerId, record->id);
          } else {
            self->errorMessage = message.empty() ? std::string(FailureMessage::noMessage) : message;
            self->showError = true;
          }
          completion(record && record->id != 0);
        });
      });
}

}  // namespace yumbora
