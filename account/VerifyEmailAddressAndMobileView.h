#pragma once

#include <memory>
#include <string>

#include "account/VerifyEmailAddressViewModel.h"
#include "models/OTPType.h"
#include "platform/ui/UI.h"

namespace yumbora {

class VerifyEmailAddressAndMobileViewDelegate {
public:
  virtual ~VerifyEmailAddressAndMobileViewDelegate() = default;
  virtual void didVerify() = 0;
};

enum class VerifyAlertType { defaul, primary };

// Proves an e-mail address, a mobile number or both with six-digit codes the service sends when the screen
// comes on screen. A verification, Skip, or the acknowledgement of an automatic phone verification all store
// "is_login" and close the screen.
struct VerifyEmailAddressAndMobileView : platform::ui::View<VerifyEmailAddressAndMobileView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<VerifyEmailAddressViewModel> verifyEmailAddressVM;
  std::shared_ptr<VerifyEmailAddressAndMobileViewDelegate> delegate;
  platform::ui::State<OTPType> otpType;
  platform::ui::State<std::string> otp{""};
  platform::ui::State<std::string> otpEmail{""};
  platform::ui::FocusState<bool> isTextFieldFocused1{false};
  platform::ui::State<bool> isFromCheckOut;
  platform::ui::State<VerifyAlertType> alertTypes{VerifyAlertType::defaul};
  platform::ui::State<bool> hasAppeared{false};

  VerifyEmailAddressAndMobileView(std::shared_ptr<VerifyEmailAddressAndMobileViewDelegate> delegate, OTPType otpType,
                                  bool isFromCheckOut)
      : delegate(std::move(delegate)), otpType(otpType), isFromCheckOut(isFromCheckOut) {}

  platform::ui::AnyView body() const;

  void appear() const;
  void phoneFieldFocusChanged(bool focused) const;
  bool validate() const;
  void confirm() const;
  void verified(std::int64_t accountId, bool failed) const;
  void signInAndClose() const;

private:
  platform::ui::AnyView phoneRow() const;
  platform::ui::AnyView codeSection(const std::string& caption, platform::ui::Binding<std::string> code,
                                    std::function<void(const std::string&)> complete,
                                    const std::string& identifier) const;
};

// The screen's title and confirm label for a channel.
const char* verificationTitle(OTPType channel);
const char* verificationConfirmLabel(OTPType channel);

}  // namespace yumbora
