/*
 * Shows three password fields over a ChangePasswordViewModel, which holds the entries, the check,
 * the request and the messages. The fields write into the model through bindings, and the button
 * runs its check and then its request. The model's inProgress, showError and errorMessage in turn
 * decide whether the overlay or the alert is seen.
 */
#include "account/ChangePasswordView.h"

#include "account/AccountForms.h"
#include "ui/Buttons.h"
#include "ui/PassWordFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView ChangePasswordView::body() const {
  // The bindings and the button's action share this one model, so the check works on what was last
  // typed.
  auto model = changePasswordVM.object();
  // The close button is the way out by hand: AccountDetilsView presents this form with interactive
  // dismissal disabled, so swiping it down does not close it.
  auto close = [dismiss = presentationMode.get()] { dismiss(); };
  AnyView column = VStack(
      {HStack({Spacer(),
               AnyView(TextX{.text = "Change Password", .textColor = theme::textColor(), .font = theme::semiBold(20)}),
               Spacer(),
               AnyView(RoundedButton{.imageName = {"ic_close"},
                                     .backgroundColor = theme::backgroundColor(),
                                     .size = 42,
                                     .buttonPressed = close})
                   .accessibilityIdentifier("changePassword.close")})
           .padding(),
       VStack({.spacing = 24},
              {AnyView(PassWordFieldX(publishedBinding(model, &ChangePasswordViewModel::txtOldPassword), false,
                                      "Current Password"))
                   .accessibilityIdentifier("changePassword.current"),
               AnyView(PassWordFieldX(publishedBinding(model, &ChangePasswordViewModel::txtNewPassword), false,
                                      "New Password"))
                   .accessibilityIdentifier("changePassword.new"),
               AnyView(PassWordFieldX(publishedBinding(model, &ChangePasswordViewModel::txtConfiPassword), false,
                                      "Confirm New Password"))
                   .accessibilityIdentifier("changePassword.confirm")}),
       AnyView(ButtonTextX{.text = "Change Password",
                           .textColor = colors::white,
                           .font = theme::semiBold(16),
                           .action =
                               [model] {
                                 // changePassword() runs only after validate() has returned true;
                                 // a failed check sends no request from here.
                                 if (model->validate()) model->changePassword();
                               }})
           .frame(170, 45)
           .background(theme::mainColor())
           .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
           .padding(Top, kStandardPadding)
           .accessibilityIdentifier("changePassword.submit"),
       Spacer()});
  std::vector<AnyView> layers{column.padding(Horizontal, 10)};
  // Pushed after the column, so the stack draws it on top of the form while a request runs.
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  return ZStack(std::move(layers))
      .navigationBarBackButtonHidden(true)
      .alert("Yumobra", publishedBinding(model, &ChangePasswordViewModel::showError), {{"Ok", ButtonRole::Default, {}}},
             model->errorMessage.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("ChangePasswordView");
}

}  // namespace yumbora
