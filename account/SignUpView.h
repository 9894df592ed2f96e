#pragma once

#include <memory>
#include <optional>

#include "account/AccountForms.h"
#include "account/SignUpViewModel.h"
#include "app/Coordinator.h"
#include "app/SignInDelegate.h"
#include "models/OTPType.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The sign-up form with name, e-mail, mobile number, password and an optional referral code. After a
// sign-up the site settings decide whether a verification sheet follows; then it hands back to the sign-in
// screen that covered itself with it (delegate given) or pushes the next first-run page.
struct SignUpView : platform::ui::View<SignUpView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<SignUpViewModel> viewModel;
  platform::ui::State<OTPType> verifyUserViewType{OTPType::none};
  platform::ui::FocusState<std::optional<Field>> focusedField{std::nullopt};
  platform::ui::Binding<bool> isSignInSuccessful;
  platform::ui::State<bool> isVerificationView{false};
  std::shared_ptr<SignInDelegate> delegate;
  platform::ui::EnvironmentObject<Coordinator> coordinator;

  SignUpView(platform::ui::Binding<bool> isSignInSuccessful, std::shared_ptr<SignInDelegate> delegate)
      : isSignInSuccessful(std::move(isSignInSuccessful)), delegate(std::move(delegate)) {}

  platform::ui::AnyView body() const;

  void signUp() const;
  void afterSignUp() const;
  void finish() const;
};

}  // namespace yumbora
