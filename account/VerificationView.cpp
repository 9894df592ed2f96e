/*
 * Takes the e-mailed code, has it checked and opens the reset-password sheet. A code reaches
 * verify() from the code boxes or from the Continue button, and both routes share the state in
 * `otp`. On success the account id is kept in `userId` and the sheet is opened by
 * `isResetPassLink`. Failures stay on this screen and show in the alert bound to the view model.
 */
#include "account/VerificationView.h"

#include "account/AccountForms.h"
#include "account/OtpView.h"
#include "account/ResetPasswrodView.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// The channel is fixed to e-mail, so the code goes in the e-mail position and the phone code is
// passed as an empty string. The answer comes later, hence the copy of the view.
void VerificationView::verify(const std::string& code) const {
  const VerificationView self = *this;
  viewModel->verifyOTP(OTPType::email, std::string(), code, [self](std::int64_t id, bool failed) {
    // Raises the alert and leaves `userId` and the sheet alone, so the diner can correct the code
    // and try again.
    if (failed) {
      self.viewModel->showError = true;
      return;
    }
    // The id has to be set before the sheet is opened, because the sheet's builder reads `userId`
    // to know whose password is being reset.
    self.userId.set(id);
    self.isResetPassLink.set(true);
  });
}

AnyView VerificationView::body() const {
  const VerificationView self = *this;
  auto model = viewModel.object();
  // The Continue button takes this handle to the state, not the text, and so reads the code as it
  // stands at the time of the tap.
  auto code = otp;
  AnyView column =
      VStack(
          {.spacing = 24},
          {AnyView(
               HeaderView(HeaderTypes::center, "Verification Code", [dismiss = presentationMode.get()] { dismiss(); }))
               .padding(Bottom, 50),
           ScrollView(
               VStack({.spacing = 20},
                      {AnyView(TextX{.text = "Enter the verification code sent to your email address.",
                                     .textColor = theme::dartTextNew(),
                                     .alignment = TextAlignment::Center,
                                     .font = theme::regular(14)}),
                       OtpView(
                           theme::mainColor(), colors::clear, [self](const std::string& c) { self.verify(c); }, 6,
                           otp.binding(), "verification.code"),
                       AnyView(ButtonX{.text = "Continue",
                                       .textColor = colors::white,
                                       .font = theme::fredoka(16),
                                       .height = 50,
                                       .action =
                                           [self, code, model] {
                                             // The button can be tapped with the boxes partly
                                             // filled, so the length is tested here: 5 digits
                                             // bring up the message and send nothing, 6 go to
                                             // verify().
                                             if (entryLength(code.get()) == 6) {
                                               self.verify(code.get());
                                               return;
                                             }
                                             // The message is set before the alert is raised, so
                                             // the alert does not open with an earlier text.
                                             model->errorMessage = std::string("Please enter 6 digits OTP.");
                                             model->showError = true;
                                           }})
                           .background(theme::mainColor())
                           .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                           .accessibilityIdentifier("verification.continue")
                           .sheet(isResetPassLink.binding(),
                                  [self] { return AnyView(ResetPasswrodView(self.userId.get(), self.backToSignIn)); },
                                  {.detents = {Detent::height(550)}, .cornerRadius = 24}),
                       AnyView(
                           ButtonX{.text = "Resend Code",
                                   .textColor = theme::mainColor(),
                                   .font = theme::medium(16),
                                   .height = 50,
                                   .action = [self,
                                              model] { model->resendCode(self.userData.get().username, [](bool) {}); }})
                           .frame(std::nullopt, 20)
                           .padding(Bottom, kSafeAreaBottom)
                           .accessibilityIdentifier("verification.resend")}))})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
          .padding(10);
  std::vector<AnyView> layers{column};
  // Added last so that it lies over the form while the view model reports a request under way.
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  // On appearing, the view hands its account to the view model. The resend button does not depend
  // on that step, as it takes the username from the view's own state.
  return ZStack(std::move(layers))
      .navigationBarHidden(true)
      .onAppear([self, model] { model->userData = std::optional<UserModel>(self.userData.get()); })
      .alert("Yumobra", publishedBinding(model, &VerifyEmailAddressViewModel::showError),
             {{"Ok", ButtonRole::Default, {}}}, model->errorMessage.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("VerificationView");
}

}  // namespace yumbora
