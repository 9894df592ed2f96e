/*
 * Posts an e-mail address for a forgotten password and, once a JSON object comes back, keeps the
 * account and starts the resend countdown. Published state changes on the main queue, and the
 * countdown then calls setOTPTimer to copy each tick into the label and the button flag.
 */
#include "account/ForgotPasswordViewModel.h"

#include "account/AccountForms.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::Json;

void ForgotPasswordViewModel::forgotPassword(const std::string& email, std::function<void(bool)> completion) {
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(Json{{"email", email}}), std::nullopt, {}, AppConstants::forgotPasswordURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel>,
                                                 std::optional<Json> json) mutable {
        platform::foundation::DispatchQueue::main().async([self, message, json, completion] {
          self->inProgress = false;
          // Whether the answer is a JSON object decides success. An object that does not decode as
          // a UserModel still completes with true and leaves signUpData as it was.
          if (!json || !json->is_object()) {
            self->errorMess = message.empty() ? std::string(FailureMessage::noMessage) : message;
            self->showError = true;
            completion(false);
            return;
          }
          if (auto account = decodeModel<UserModel>(*json)) self->signUpData = *account;
          self->lblTimer = self->countdown_.start([self] { self->setOTPTimer(); });
          self->isEnable = true;
          completion(true);
        });
      });
}

void ForgotPasswordViewModel::setOTPTimer() {
  auto tick = countdown_.tick();
  if (!tick) return;
  lblTimer = tick->label;
  isEnable = tick->running;
}

}  // namespace yumbora
