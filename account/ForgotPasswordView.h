#pragma once

#include <functional>
#include <string>

#include "account/ForgotPasswordViewModel.h"
#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The e-mail address of a forgotten password; when the service takes it, the code sheet opens for the
// account it names.
struct ForgotPasswordView : platform::ui::View<ForgotPasswordView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<ForgotPasswordViewModel> viewModel;
  platform::ui::State<std::string> emailAddressString{""};
  platform::ui::State<bool> isVerificationView{false};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  // How the flow closes once the password is changed (the sign-in screen closes its sheet); nothing: the
  // code sheet closes and the sign-in page is pushed.
  std::function<void()> closeFlow;

  explicit ForgotPasswordView(std::function<void()> closeFlow = {}) : closeFlow(std::move(closeFlow)) {}

  platform::ui::AnyView body() const;
  void sendCode() const;
};

}  // namespace yumbora
