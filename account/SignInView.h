#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/AccountForms.h"
#include "account/SignInViewModel.h"
#include "app/Coordinator.h"
#include "app/SignInDelegate.h"
#include "models/OTPType.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The e-mail and password sign-in, with Google and Apple, the forgot-password sheet, the way to sign-up and
// Skip. Page mode (no delegate) pushes the next first-run page when done; modal mode tells the delegate and
// closes itself. After a sign-in it may first ask for a phone number or a verification in sheets of its own.
struct SignInView : platform::ui::View<SignInView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<SignInViewModel> viewModel;
  platform::ui::State<std::string> emailAddressString{""};
  platform::ui::State<std::string> passwordString{""};
  platform::ui::State<bool> isForgotPassword{false};
  platform::ui::State<bool> isSignUpDelegateView{false};
  platform::ui::State<OTPType> verifyUserViewType{OTPType::none};
  platform::ui::State<bool> isVerificationView{false};
  platform::ui::State<bool> isSignInSuccessful{false};
  platform::ui::State<bool> isAddMobileNumber{false};
  platform::ui::State<bool> rememberMe{false};
  platform::ui::State<bool> isRememberedRead{false};
  platform::ui::FocusState<std::optional<Field>> focusedField{std::nullopt};
  std::shared_ptr<SignInDelegate> delegate;

  SignInView() = default;
  explicit SignInView(std::shared_ptr<SignInDelegate> delegate) : delegate(std::move(delegate)) {}

  platform::ui::AnyView body() const;

  bool validateFields() const;
  void signIn() const;
  void onLoginResult(const std::string& error) const;
  void routeAfterLogin() const;
  void finishSignIn(bool skipped) const;

private:
  platform::ui::AnyView titleRow() const;
  platform::ui::AnyView form() const;
  platform::ui::AnyView socialRow() const;
};

}  // namespace yumbora
