#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "account/ResendCountdown.h"
#include "models/AccountRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Sends a forgotten password's e-mail address to the service, keeps the account the answer names and runs the
// resend countdown.
class ForgotPasswordViewModel : public platform::ui::ObservableObject,
                                public std::enable_shared_from_this<ForgotPasswordViewModel> {
public:
  platform::ui::Published<UserModel> signUpData{this};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMess{this};
  platform::ui::Published<std::string> lblTimer{this, kSendCodeLabel};
  platform::ui::Published<bool> isEnable{this, false};

  // Completes once on the main queue: true when the service answered with a JSON object.
  void forgotPassword(const std::string& email, std::function<void(bool)> completion);
  void setOTPTimer();

  std::int64_t timerCount() const { return countdown_.timerCount; }
  bool isCountdownRunning() const { return countdown_.timerOTP != nullptr; }

private:
  ResendCountdown countdown_;
};

}  // namespace yumbora
