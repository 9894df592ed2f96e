/*
 * Draws the sign-up form and carries a tap on its button through to a signed-in diner. The view
 * model checks the fields and sends the request; after that the stored site settings and the
 * stored user decide between a verification sheet and finishing at once. Both ways end in
 * finish(), called directly or when the sheet is dismissed. The callbacks hold a copy of the view,
 * and the code relies on such copies reaching the same state and view model.
 */
#include "account/SignUpView.h"

#include "account/VerifyEmailAddressAndMobileView.h"
#include "app/RootPageChoice.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Text.h"
#include "ui/Buttons.h"
#include "ui/PassWordFieldX.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// A failed check needs no handling here, because validate() has already set the message and raised
// the alert. The callback takes its own copy of the view, since the answer arrives after this call
// has returned.
void SignUpView::signUp() const {
  if (!viewModel->validate()) return;
  const SignUpView self = *this;
  viewModel->signUp([self](bool signedUp) {
    // A refusal is not handled here: the view model has by then set its message and `showError`,
    // and the form stays open with the entries as they were.
    if (signedUp) self.afterSignUp();
  });
}

// Must run after the view model has stored the returned user, because the channel is worked out
// from that stored user. Missing settings, or a signupVerify other than 1, sign the diner in
// without a code.
void SignUpView::afterSignUp() const {
  const auto settings = StoredValues::siteSettings();
  if (!settings || settings->signupVerify != 1) {
    storeAccountFlag(StoredKey::isLogin, true);
    finish();
    return;
  }
  // A result of none leaves the state as it is, and the state starts as none, so a first pass
  // without a required channel falls through to the direct sign-in below. If email is required,
  // for example, the state becomes email and the sheet opens.
  if (const auto asked = requiredVerification(settings->signupVerifyType, StoredValues::userData());
      asked != OTPType::none)
    verifyUserViewType.set(asked);
  if (verifyUserViewType.get() != OTPType::none) {
    // The login flag is not written on this path. The sheet writes it itself before it closes, and
    // its onDismiss then calls finish().
    isVerificationView.set(true);
    return;
  }
  storeAccountFlag(StoredKey::isLogin, true);
  finish();
}

// The first pair of parentheses after `get` fetches the dismiss action and the second runs it. The
// early return keeps the two endings apart: a screen that closes itself must not push a page as
// well.
void SignUpView::finish() const {
  if (delegate) {
    presentationMode.get()();
    isSignInSuccessful.set(true);
    return;
  }
  coordinator->push(pageAfterSignIn());
}

AnyView SignUpView::body() const {
  const SignUpView self = *this;
  auto model = viewModel.object();
  auto focus = focusedField;
  auto close = [dismiss = presentationMode.get()] { dismiss(); };
  // Builds a plain text field from a pointer to one of the model's string members, so the fields
  // share one set of modifiers. Capturing by reference is fine for the builder, which is used only
  // inside body(); the submit handler runs later and therefore copies what it needs.
  auto field = [&](Published<std::string> SignUpViewModel::*member, const char* title, const char* placeholder,
                   KeyboardType keyboard, Field tag, SubmitLabel label, std::optional<Field> next,
                   const char* identifier) {
    return AnyView(TextFieldX(publishedBinding(model, member), title, placeholder, true, keyboard, INT64_MAX))
        .focused(focus.equals(tag))
        .submitLabel(label)
        .onSubmit([focus, next] {
          // An empty `next` marks the last field, where submitting moves the focus nowhere.
          if (next) focus.set(*next);
        })
        .accessibilityIdentifier(identifier);
  };
  // The submit key leads from name to e-mail, mobile number, password and referral code. The
  // password has its own control and so repeats the focus steps by hand; a new field has to be
  // linked in on both sides.
  AnyView inputs =
      VStack({.spacing = 24},
             {field(&SignUpViewModel::txtName, "Name", "Your Name", KeyboardType::Default, Field::name,
                    SubmitLabel::Next, Field::email, "signup.name"),
              field(&SignUpViewModel::txtUserName, "Email Address", "Email Address", KeyboardType::EmailAddress,
                    Field::email, SubmitLabel::Next, Field::mobile, "signup.email"),
              field(&SignUpViewModel::txtMobileNumber, "Mobile Number", "Mobile Number", KeyboardType::PhonePad,
                    Field::mobile, SubmitLabel::Next, Field::password, "signup.mobile"),
              AnyView(PassWordFieldX(publishedBinding(model, &SignUpViewModel::txtPassword), false, "Password"))
                  .focused(focus.equals(Field::password))
                  .submitLabel(SubmitLabel::Next)
                  .onSubmit([focus] { focus.set(Field::refferalCode); })
                  .accessibilityIdentifier("signup.password"),
              field(&SignUpViewModel::txtReferalCode, "Refferral code(Optional)", "Referral code",
                    KeyboardType::Default, Field::refferalCode, SubmitLabel::Done, std::nullopt, "signup.referral")});
  AnyView content =
      VStack({.alignment = Leading},
             {HStack({.alignment = Center},
                     {AnyView(TextX{.text = "Sign Up", .textColor = theme::textColor(), .font = theme::semiBold(26)}),
                      Spacer(),
                      AnyView(RoundedButton{.imageName = {"ic_close"},
                                            .backgroundColor = theme::backgroundColor(),
                                            .size = 42,
                                            .buttonPressed = close})
                          .accessibilityIdentifier("signup.close")}),
              ScrollView({.showsIndicators = false},
                         VStack({.spacing = 40},
                                {Image("icSignUp"), inputs.padding(Horizontal, 2).padding(EdgeInsets{-16, 0, 0, 0}),
                                 AnyView(ButtonX{.text = "Sign Up",
                                                 .textColor = colors::white,
                                                 .font = theme::fredoka(18),
                                                 .height = 50,
                                                 .action = [self] { self.signUp(); }})
                                     .background(theme::mainColor())
                                     .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                                     .accessibilityIdentifier("signup.signUp"),
                                 HStack({.spacing = 8}, {AnyView(TextX{.text = "Already have an Account?",
                                                                       .textColor = theme::dartTextNew(),
                                                                       .font = theme::regular(14)}),
                                                         Button(AnyView(TextX{.text = "Sign In",
                                                                              .textColor = theme::mainColor(),
                                                                              .font = theme::semiBold(14)}),
                                                                close)
                                                             .accessibilityIdentifier("signup.signIn")})
                                     .padding(Bottom, kStandardPadding)}))})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
          .padding(10);
  // Later layers lie on top, so the progress overlay covers the form while the request runs.
  std::vector<AnyView> layers{content};
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  // Keeps the state rather than its present value, so that the sheet's builder reads the channel
  // afterSignUp() has chosen by then.
  auto channel = verifyUserViewType;
  return ZStack(std::move(layers))
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("SignUpView")
      .alert("Yumobra", publishedBinding(model, &SignUpViewModel::showError), {{"Ok", ButtonRole::Default, {}}},
             model->errorMessage.get())
      .navigationBarBackButtonHidden(true)
      .sheet(
          isVerificationView.binding(),
          [channel] { return AnyView(VerifyEmailAddressAndMobileView(nullptr, channel.get(), false)); },
          {.detents = {Detent::large()}, .interactiveDismissDisabled = true, .cornerRadius = 24, .onDismiss = [self] {
             // Swiping the sheet away is disabled, so this follows the sheet closing itself, after
             // a verified code or a skip.
             self.finish();
           }});
}

}  // namespace yumbora
