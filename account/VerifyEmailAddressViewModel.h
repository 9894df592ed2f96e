#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/ResendCountdown.h"
#include "models/AccountRecords.h"
#include "models/OTPType.h"
#include "platform/foundation/Json.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Asks the service for one-time codes by e-mail, text or both, checks the codes typed, asks for a code again
// through the forgot-password address, saves a changed phone number, and runs the resend countdown.
class VerifyEmailAddressViewModel : public platform::ui::ObservableObject,
                                    public std::enable_shared_from_this<VerifyEmailAddressViewModel> {
public:
  platform::ui::Published<std::string> txtEmailAddress{this};
  platform::ui::Published<std::string> txtPhoneNumber{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<std::int64_t> timerCount{this, kResendSeconds};
  platform::ui::Published<std::string> lblTimer{this, kSendCodeLabel};
  platform::ui::Published<bool> isEnable{this, false};
  platform::ui::Published<std::optional<UserModel>> userData{this};

  // The completion gets the verified account's id and false, or 0 and true on failure.
  void verifyOTP(OTPType channel, std::optional<std::string> phoneCode, std::optional<std::string> emailCode,
                 std::function<void(std::int64_t, bool)> completion);
  void sendOTP(OTPType channel);
  void resendCode(const std::string& email, std::function<void(bool)> completion);
  void setOTPTimer();
  void updatePhoneNumber(std::function<void(bool)> completion);

  // The account the codes are for: `userData`, else the stored user, else 0.
  std::int64_t verifiedUserId() const;
  bool isCountdownRunning() const { return countdown_.timerOTP != nullptr; }

private:
  void startCountdown();
  ResendCountdown countdown_;
};

// The "verify_type" of a channel.
const char* verifyTypeValue(OTPType channel);
// What a code check sends for a channel: "verify_type" and the codes the channel uses (an absent code leaves
// its key out), without "role_id".
platform::foundation::Json verificationParameters(OTPType channel, const std::optional<std::string>& phoneCode,
                                                  const std::optional<std::string>& emailCode);

}  // namespace yumbora
