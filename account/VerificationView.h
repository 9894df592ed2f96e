#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "account/VerifyEmailAddressViewModel.h"
#include "models/AccountRecords.h"
#include "models/OTPType.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The code step of the forgot-password flow: the six-digit code e-mailed to the account is verified, and the
// reset-password sheet opens for the account the service names.
struct VerificationView : platform::ui::View<VerificationView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<VerifyEmailAddressViewModel> viewModel;
  platform::ui::State<bool> isResetPassLink;
  platform::ui::State<OTPType> otpType;
  platform::ui::State<std::string> otp{""};
  platform::ui::State<UserModel> userData;
  platform::ui::State<std::int64_t> userId;
  // Closes the whole forgot-password flow once the password is changed; nothing: the password-changed screen
  // pushes the sign-in page.
  std::function<void()> backToSignIn;

  VerificationView(bool isResetPassLink, OTPType otpType, UserModel userData, std::int64_t userId,
                   std::function<void()> backToSignIn = {})
      : isResetPassLink(isResetPassLink),
        otpType(otpType),
        userData(std::move(userData)),
        userId(userId),
        backToSignIn(std::move(backToSignIn)) {}

  platform::ui::AnyView body() const;
  void verify(const std::string& code) const;
};

}  // namespace yumbora
