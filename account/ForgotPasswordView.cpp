/*
 * Asks for an email address, requests a code for it and opens the verification sheet once the
 * request has succeeded. sendCode drives this: the model's answer either sets the flag that
 * presents the sheet or raises the alert. The sheet also receives the action that leads back to
 * sign-in, which is the opener's closeFlow or a fallback built in body.
 */
#include "account/ForgotPasswordView.h"

#include "account/AccountForms.h"
#include "account/VerificationView.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

void ForgotPasswordView::sendCode() const {
  // A blank address stops here, before any request is made.
  if (isBlankEntry(emailAddressString.get())) {
    viewModel->errorMess = std::string("Please enter email address");
    viewModel->showError = true;
    return;
  }
  auto model = viewModel.object();
  auto sheet = isVerificationView;
  // The answer comes after sendCode has returned, so the callback holds the model and the sheet's
  // state by value. A failure only raises the flag here, and the alert shows whatever errorMess
  // holds by then.
  model->forgotPassword(emailAddressString.get(), [model, sheet](bool sent) {
    if (sent)
      sheet.set(true);
    else
      model->showError = true;
  });
}

AnyView ForgotPasswordView::body() const {
  const ForgotPasswordView self = *this;
  auto model = viewModel.object();
  auto sheet = isVerificationView;
  auto navigation = coordinator.object();
  // An opener that set closeFlow decides how the flow ends. The fallback is needed because calling
  // an empty std::function throws.
  std::function<void()> backToSignIn = closeFlow;
  if (!backToSignIn)
    backToSignIn = [sheet, navigation] {
      // The sheet is closed before the sign-in page is pushed, so it isn't left standing over that
      // page.
      sheet.set(false);
      navigation->push(Page::plain(PageCase::signin));
    };
  // The header's button only leaves this page; it doesn't go through backToSignIn, which is kept
  // for the verification sheet.
  AnyView content =
      VStack({.spacing = 32},
             {AnyView(
                  HeaderView(HeaderTypes::center, "Forgot Password", [dismiss = presentationMode.get()] { dismiss(); }))
                  .padding(Bottom, 50),
              ScrollView(VStack(
                  {VStack({.spacing = 16},
                          {AnyView(TextFieldX(emailAddressString.binding(), "Email Address", "Email Address", true,
                                              KeyboardType::EmailAddress, INT64_MAX))
                               .padding(1)
                               .accessibilityIdentifier("forgot.email"),
                           AnyView(TextX{.text = "Enter your email address to receive a link with instructions on "
                                                 "how to reset your password.",
                                         .textColor = theme::dartTextNew(),
                                         .alignment = TextAlignment::Center,
                                         .font = theme::regular(14)})
                               .frame(std::nullopt, 60)
                               .padding(Horizontal, 27)})
                       .padding(Bottom, 100),
                   AnyView(ButtonX{.text = "Send Code",
                                   .textColor = colors::white,
                                   .font = theme::fredoka(16),
                                   .height = 50,
                                   .action = [self] { self.sendCode(); }})
                       .background(theme::mainColor())
                       .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                       .padding(Bottom, kSafeAreaBottom)
                       .accessibilityIdentifier("forgot.send")
                       .sheet(isVerificationView.binding(),
                              [model, backToSignIn] {
                                // signUpData is read when the sheet is built, not when body runs,
                                // so the verification gets the data as it stands after the
                                // request. That's why the builder captures the model and not a
                                // copy of the data.
                                return AnyView(
                                    VerificationView(false, OTPType::email, model->signUpData.get(), 0, backToSignIn));
                              },
                              {.detents = {Detent::height(550)}, .cornerRadius = 24})}))})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
          .padding(10);
  // The overlay is added after the content and so covers it while the request is running.
  std::vector<AnyView> layers{content};
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  // The alert is bound to the model's showError, so closing it clears the flag for the next
  // failure.
  return ZStack(std::move(layers))
      .navigationBarHidden(true)
      .alert("Yumbora", publishedBinding(model, &ForgotPasswordViewModel::showError), {{"Ok", ButtonRole::Default, {}}},
             model->errorMess.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("ForgotPasswordView");
}

}  // namespace yumbora
