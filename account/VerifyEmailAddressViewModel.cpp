/*
 * Asks the service to send and check one-time codes and turns each reply into published state a
 * screen can show. Each request raises inProgress, captures a shared pointer so the view model
 * outlives the call, and handles the reply on the main queue, where inProgress drops before any
 * completion runs. Failures put their text in errorMessage and raise showError. A code sent or
 * resent starts the countdown, whose ticks come back through setOTPTimer. The object must already
 * be owned by a shared_ptr, because requests and the countdown call shared_from_this.
 */
#include "account/VerifyEmailAddressViewModel.h"

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/DictionaryHelpers.h"
#include "network/FailureMessages.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

namespace {
constexpr const char* kCodeSentMessage = "OTP has sent successfully.";
}  // namespace

// The channels both and none share the value "both", so passing none asks for both codes. The
// return after the switch covers a value outside the listed cases.
const char* verifyTypeValue(OTPType channel) {
  switch (channel) {
    case OTPType::email:
      return "email";
    case OTPType::phone:
      return "phone";
    case OTPType::both:
    case OTPType::none:
      return "both";
  }
  return "both";
}

Json verificationParameters(OTPType channel, const std::optional<std::string>& phoneCode,
                            const std::optional<std::string>& emailCode) {
  Json parameters{{"verify_type", verifyTypeValue(channel)}};
  // Each test excludes the other channel, so both and none let the two codes through. For phone
  // with "123456" and an e-mail code given, the result holds verify_type "phone" and otp "123456",
  // and the e-mail code is dropped. A code that is present but empty is still sent.
  if (channel != OTPType::email && phoneCode) parameters["otp"] = *phoneCode;
  if (channel != OTPType::phone && emailCode) parameters["email_otp"] = *emailCode;
  return parameters;
}

std::int64_t VerifyEmailAddressViewModel::verifiedUserId() const {
  if (userData.get()) return userData.get()->id;
  if (auto stored = StoredValues::userData()) return stored->id;
  return 0;
}

void VerifyEmailAddressViewModel::sendOTP(OTPType channel) {
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"verify_type", verifyTypeValue(channel)}}), std::nullopt, {},
      usersBaseURL() + std::to_string(verifiedUserId()) + "/send-otp-both", HTTPMethod::POST, BodyType::formURLEncoded,
      false, [self](std::string message, std::optional<UserModel>, std::optional<Json> json) {
        DispatchQueue::main().async([self, message, json] {
          self->inProgress = false;
          // Success is judged by the reply being a JSON object, not by a parsed user, so a reply
          // without a user record still starts the countdown.
          if (json && json->is_object()) {
            self->startCountdown();
          } else {
            self->errorMessage = FailureMessage::orNoMessage(message);
            self->showError = true;
          }
        });
      });
}

void VerifyEmailAddressViewModel::verifyOTP(OTPType channel, std::optional<std::string> phoneCode,
                                            std::optional<std::string> emailCode,
                                            std::function<void(std::int64_t, bool)> completion) {
  inProgress = true;
  Json parameters = verificationParameters(channel, phoneCode, emailCode);
  // Read once before the request, so the path and the fallback id used in the reply name the same
  // account even if userData changes meanwhile.
  const auto accountId = verifiedUserId();
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(std::move(parameters)), std::nullopt, {},
      usersBaseURL() + std::to_string(accountId) + "/verify-otp-both", HTTPMethod::POST, BodyType::formURLEncoded,
      false,
      [self, channel, accountId, completion = std::move(completion)](
          std::string message, std::optional<UserModel> record, std::optional<Json>) mutable {
        DispatchQueue::main().async([self, channel, accountId, message, record, completion] {
          self->inProgress = false;
          // Here the parsed user record decides success. The error is published before the
          // completion runs, so a caller told of a failure finds the message already set.
          if (!record) {
            self->errorMessage = FailureMessage::orNoMessage(message);
            self->showError = true;
            completion(0, true);
            return;
          }
          // The account whose code was verified; the stored user changes only when it is that account.
          const std::int64_t verified = record->id != 0 ? record->id : accountId;
          // A reply with id 0 falls back to the account asked about: with accountId 42, a stored
          // user 42 is updated and a stored user 7 is left alone.
          if (auto stored = StoredValues::userData(); stored && stored->id == verified) {
            // A single channel leaves the other flag as it was stored; both and none set the two
            // flags.
            if (channel != OTPType::phone) stored->emailVerify = 1;
            if (channel != OTPType::email) stored->phoneVerify = 1;
            StoredValues::setUserData(*stored);
          }
          completion(verified, false);
        });
      });
}

void VerifyEmailAddressViewModel::resendCode(const std::string& email, std::function<void(bool)> completion) {
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"email", email}}), std::nullopt, {}, AppConstants::forgotPasswordURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel>,
                                                 std::optional<Json> json) mutable {
        DispatchQueue::main().async([self, message, json, completion] {
          self->inProgress = false;
          if (json && json->is_object()) {
            // showError also announces success here: the alert text is the service's own message,
            // or the fixed text when that is missing or empty.
            auto said = stringValue(*json, "message");
            self->errorMessage = said && !said->empty() ? *said : std::string(kCodeSentMessage);
            self->showError = true;
            self->startCountdown();
            completion(true);
          } else {
            self->errorMessage = FailureMessage::orNoMessage(message);
            self->showError = true;
            completion(false);
          }
        });
      });
}

void VerifyEmailAddressViewModel::updatePhoneNumber(std::function<void(bool)> completion) {
  inProgress = true;
  // Uses the stored customer id, not verifiedUserId, so a user held in userData has no effect on
  // this request.
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"phone_number", txtPhoneNumber.get()}}), std::nullopt, {std::to_string(customer)},
      usersBaseURL(), HTTPMethod::POST, BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async([self, message, record, completion] {
          self->inProgress = false;
          if (record) {
            // The reply replaces the whole stored user, unlike verifyOTP, which changes just the
            // flags. It is stored first, so the completion can already read the new record.
            StoredValues::setUserData(*record);
            completion(true);
          } else {
            self->errorMessage = FailureMessage::orNoMessage(message);
            self->showError = true;
            completion(false);
          }
        });
      });
}

void VerifyEmailAddressViewModel::startCountdown() {
  auto self = shared_from_this();
  // The timer holds the view model until the countdown ends, as a scheduled timer holds its target.
  lblTimer = countdown_.start([self] { self->setOTPTimer(); });
  // Copied after start, so the published count is that of the countdown just begun.
  timerCount = countdown_.timerCount;
  isEnable = true;
}

// Called by the countdown's timer. The count is published even when tick returns nothing; the
// label and isEnable change only with a result, and isEnable turns false once the countdown stops
// running.
void VerifyEmailAddressViewModel::setOTPTimer() {
  auto tick = countdown_.tick();
  timerCount = countdown_.timerCount;
  if (!tick) return;
  lblTimer = tick->label;
  isEnable = tick->running;
}

}  // namespace yumbora
