/*
 * Draws the sign-in form and decides where a finished sign-in leads. The Sign In button runs
 * signIn(), whose answer passes through onLoginResult() to routeAfterLogin(); Google and Apple
 * enter at routeAfterLogin() directly. That step reads the site settings and the stored user, then
 * either finishes or opens the phone-number or verification sheet, and the closing of those sheets
 * carries the flow on to finishSignIn(). The view is a value, so callbacks capture a copy, and the
 * copies work on the same screen state through the State handles.
 */
#include "account/SignInView.h"

#include "account/AddPhoneNumberView.h"
#include "account/ForgotPasswordView.h"
#include "account/SignUpView.h"
#include "account/VerifyEmailAddressAndMobileView.h"
#include "app/RememberedSignIn.h"
#include "app/RootPageChoice.h"
#include "app/UserViewModel.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "ui/Buttons.h"
#include "ui/Decorations.h"
#include "ui/DisableAnimationsTransaction.h"
#include "ui/PassWordFieldX.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Upper and lower case count alike, so "Y" and "y" show the button; an empty flag or other text
// hides it.
bool siteAllowsSocial(const std::string& flag) { return platform::foundation::text::lowercased(flag) == "y"; }

}  // namespace

// Checks run in order and stop at the first failure, so one message is shown: with both fields
// blank it is the e-mail one. The format is looked at last, so an ill-formed address with no
// password first asks for the password.
bool SignInView::validateFields() const {
  auto& model = viewModel.get();
  auto fail = [&model](const char* message) {
    model.errorMess = std::string(message);
    model.showError = true;
    return false;
  };
  if (isBlankEntry(emailAddressString.get())) return fail("Please enter email address");
  if (isBlankEntry(passwordString.get())) return fail("Please enter password");
  if (!isValidEmailAddress(emailAddressString.get())) return fail("Please enter valid email address");
  return true;
}

void SignInView::signIn() const {
  if (!validateFields()) return;
  const SignInView self = *this;
  // Taken when the button is pressed, so edits made while the request runs do not change what is
  // remembered.
  const std::string email = emailAddressString.get();
  const std::string password = passwordString.get();
  const bool remember = rememberMe.get();
  viewModel->login(email, password, [self, email, password, remember](std::string error) {
    // The pair is stored only once the service accepted it. An accepted sign-in with the box
    // unticked erases a pair kept earlier, while a refused one leaves the stored pair alone.
    if (error.empty()) {
      if (remember)
        RememberedSignIn::remember(email, password);
      else
        RememberedSignIn::forget();
    }
    self.onLoginResult(error);
  });
}

// An empty string means success. On failure this raises only the flag; the alert's text is set by
// the view model's onLoginResponse() after this callback returns.
void SignInView::onLoginResult(const std::string& error) const {
  if (!error.empty()) {
    viewModel->showError = true;
    return;
  }
  // Without a shared holder both refreshes are skipped. Routing does not wait for them.
  if (auto holder = UserViewModel::shared()) {
    UserViewModel::refreshReferralsInBackground();
    holder->refreshProfileInBackground();
  }
  routeAfterLogin();
}

// Picks the next step from the site settings. With `signupVerify` 0 the sign-in finishes at once;
// with 1 and no phone number the number sheet opens; with 1 and a number, the verification sheet
// opens unless the channel is still none. `isLogin` is stored here only on the branches that
// finish at once.
void SignInView::routeAfterLogin() const {
  auto settings = StoredValues::siteSettings();
  if (!settings || settings->signupVerify != 1) {
    storeAccountFlag(StoredKey::isLogin, true);
    finishSignIn(false);
    return;
  }
  const auto& signedIn = viewModel->logindData.get();
  if (!isPhoneNumberPresent(signedIn ? signedIn->phoneNumber : std::string())) {
    isAddMobileNumber.set(true);
    return;
  }
  // Judged on the stored user, which the view model writes before it runs the callback that leads
  // here.
  if (const auto asked = requiredVerification(settings->signupVerifyType, StoredValues::userData());
      asked != OTPType::none)
    verifyUserViewType.set(asked);
  if (verifyUserViewType.get() == OTPType::none) {
    storeAccountFlag(StoredKey::isLogin, true);
    finishSignIn(false);
  } else {
    isVerificationView.set(true);
  }
}

// The common end for a sign-in, a Skip and a closed verification sheet. With a delegate, the
// profile notification goes out first, then the delegate is told, and the dismissal comes last;
// without one the next page is pushed and `skipped` plays no part.
void SignInView::finishSignIn(bool skipped) const {
  if (delegate) {
    platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::fetchUserProfileData);
    delegate->signInFinished(skipped);
    presentationMode.get()();
    return;
  }
  coordinator->push(pageAfterSignIn());
}

AnyView SignInView::titleRow() const {
  const SignInView self = *this;
  // One shape serves for both the clipping and the outline, so the two match. The outline takes no
  // touches, which leaves taps to the button beneath.
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  return HStack({.alignment = Center},
                {AnyView(TextX{.text = delegate ? "Please sign in or create an account" : "Sign In",
                               .textColor = theme::textColor(),
                               .font = theme::semiBold(26)})
                     .accessibilityIdentifier("signin.title"),
                 Spacer(),
                 AnyView(ButtonTextX{.text = "Skip",
                                     .textColor = theme::textColor(),
                                     .font = theme::medium(14),
                                     .action = [self] { self.finishSignIn(true); }})
                     .frame(60, 30)
                     .clipShape(pill)
                     .overlay(pill.stroke(theme::textColor(), 1).allowsHitTesting(false))
                     .accessibilityIdentifier("signin.skip")})
      .padding(1);
}

// Builds the row from the site settings: without stored settings neither button appears, and each
// provider has a flag of its own.
AnyView SignInView::socialRow() const {
  const SignInView self = *this;
  std::vector<AnyView> buttons;
  const auto settings = StoredValues::siteSettings();
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  if (settings && siteAllowsSocial(settings->googleLogin)) {
    buttons.push_back(AnyView(ButtonX{.text = "",
                                      .textColor = theme::textColor(),
                                      .font = theme::bold(16),
                                      .image = ImageResource{"ic_google"},
                                      .height = 50,
                                      .action =
                                          [self] {
                                            // Google reports a refusal by the service as false, so
                                            // the result is tested here; the Apple handler further
                                            // down is run only after a success and needs no test.
                                            self.viewModel->signInWithGoogle([self](bool signedIn) {
                                              if (signedIn) self.routeAfterLogin();
                                            });
                                          }})
                          .padding()
                          .frame(80, 50)
                          .clipShape(pill)
                          .overlay(pill.stroke(colors::black, 1).allowsHitTesting(false))
                          .accessibilityIdentifier("signin.google"));
  }
  if (settings && siteAllowsSocial(settings->appleLogin)) {
    buttons.push_back(
        AnyView(ButtonX{.text = "",
                        .textColor = theme::textColor(),
                        .font = theme::bold(16),
                        .image = ImageResource{"ic_apple_logo"},
                        .height = 50,
                        .action = [self] { self.viewModel->signInWithApple([self] { self.routeAfterLogin(); }); }})
            .padding()
            .frame(80, 50)
            .background(theme::textColor())
            .clipShape(pill)
            .accessibilityIdentifier("signin.apple"));
  }
  return HStack({.spacing = 29}, std::move(buttons)).padding(Horizontal, kStandardPadding);
}

AnyView SignInView::form() const {
  const SignInView self = *this;
  auto focus = focusedField;
  auto remember = rememberMe;
  const auto box = RoundedRectangle(4);
  // The box is drawn by hand: a fill that turns clear when unticked, under an outline that stays.
  // Box and label sit in one button, so a tap on either toggles it.
  AnyView rememberBox =
      Button(
          HStack({.alignment = Center, .spacing = 6},
                 {ZStack({AnyView(box.fill(remember.get() ? theme::mainColor() : colors::clear)),
                          box.stroke(theme::mainColor(), 1.5).allowsHitTesting(false)})
                      .frame(18, 18),
                  AnyView(TextX{.text = "Remember Me", .textColor = theme::dartTextNew(), .font = theme::medium(14)})}),
          [remember] { remember.set(!remember.get()); })
          .accessibilityIdentifier("signin.remember");
  AnyView forgot = Button(AnyView(TextX{.text = "Forgot Password",
                                        .textColor = theme::mainColor(),
                                        .font = theme::medium(16),
                                        .showUnderLine = true})
                              .padding(Vertical, kStandardPadding),
                          [forgotten = isForgotPassword] { forgotten.set(true); })
                       .accessibilityIdentifier("signin.forgot");
  AnyView signUpRow =
      HStack({.spacing = 8},
             {AnyView(TextX{
                  .text = "Don't have an Account?", .textColor = theme::dartTextNew(), .font = theme::regular(14)}),
              Button(AnyView(TextX{.text = "Sign Up", .textColor = theme::mainColor(), .font = theme::semiBold(14)}),
                     [self] {
                       // In modal mode sign-up opens as a cover over this screen and is handed the
                       // delegate; in page mode it is a page pushed on the coordinator.
                       if (self.delegate) {
                         self.isSignUpDelegateView.set(true);
                       } else {
                         self.coordinator->push(Page::plain(PageCase::signup));
                       }
                     })
                  .accessibilityIdentifier("signin.signUp")})
          .padding();
  // Next on the keyboard moves the focus to the password field; the Sign In button is also the
  // default action for a keyboard shortcut.
  return VStack({.spacing = 24},
                {AnyView(TextFieldX(emailAddressString.binding(), "Email Address", "Email Address", true,
                                    KeyboardType::EmailAddress, INT64_MAX))
                     .focused(focus.equals(Field::email))
                     .submitLabel(SubmitLabel::Next)
                     .onSubmit([focus] { focus.set(Field::password); })
                     .accessibilityIdentifier("signin.email"),
                 VStack({.spacing = 10},
                        {AnyView(PassWordFieldX(passwordString.binding(), false, "Password"))
                             .focused(focus.equals(Field::password))
                             .submitLabel(SubmitLabel::Done)
                             .accessibilityIdentifier("signin.password"),
                         HStack({.alignment = Center}, {forgot, Spacer(), rememberBox}),
                         VStack({.spacing = 16}, {AnyView(ButtonX{.text = "Sign In",
                                                                  .textColor = colors::white,
                                                                  .font = theme::fredoka(18),
                                                                  .height = 50,
                                                                  .action = [self] { self.signIn(); }})
                                                      .keyboardShortcut(KeyboardShortcut::DefaultAction)
                                                      .background(theme::mainColor())
                                                      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                                                      .accessibilityIdentifier("signin.signIn"),
                                                  DividerWithText(), socialRow(), signUpRow})})})
      .padding(1)
      .padding(Vertical, 20);
}

AnyView SignInView::body() const {
  const SignInView self = *this;
  auto& model = viewModel.get();
  auto modelObject = viewModel.object();
  std::vector<AnyView> layers{
      ScrollView({.showsIndicators = false},
                 VStack({titleRow(), Image("icLogin").resizable().scaledToFill().frame(138, 167), form()}))};
  // Added after the form, since a ZStack draws later layers on top.
  if (model.inProgress.get()) layers.push_back(AccountProgressOverlay());
  AnyView screen = ZStack(std::move(layers))
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                       .padding(10)
                       .navigationBarBackButtonHidden(true)
                       .background(AnyView(colors::white).ignoresSafeArea())
                       .accessibilityIdentifier("SignInView");
  // Sign-up gets a binding to this flag; changing it from the cover finishes this screen as a
  // sign-in that was not skipped.
  auto successful = isSignInSuccessful;
  auto verification = isVerificationView;
  // The handle is captured, not its value, so the sheet reads the channel when its content is
  // built, after routeAfterLogin() has chosen it.
  auto channel = verifyUserViewType;
  auto addMobile = isAddMobileNumber;
  auto read = isRememberedRead;
  auto email = emailAddressString;
  auto password = passwordString;
  auto remember = rememberMe;
  const std::string message = model.errorMess.get().value_or("Unkown Error");
  // The phone-number and verification sheets form a chain: closing the first opens the second, and
  // closing the second finishes the sign-in. Neither can be swiped away, so a stray gesture does
  // not move the flow on.
  return screen
      .onAppear([read, email, password, remember] {
        // The screen can appear more than once, for example after coming back from a pushed page;
        // without this test a later appearance would overwrite what the diner has typed.
        if (read.get()) return;
        read.set(true);
        if (auto remembered = RememberedSignIn::load()) {
          email.set(remembered->email);
          password.set(remembered->password);
          remember.set(true);
        }
      })
      .onChange<bool>(isSignInSuccessful.get(), [self](const bool&) { self.finishSignIn(false); })
      .alert("Yumbora", publishedBinding(modelObject, &SignInViewModel::showError), {{"Ok", ButtonRole::Default, {}}},
             message)
      .sheet(
          isForgotPassword.binding(),
          [self] { return AnyView(ForgotPasswordView([forgotten = self.isForgotPassword] { forgotten.set(false); })); },
          {.detents = {Detent::height(550)}, .cornerRadius = 24})
      .sheet(verification.binding(),
             [channel] { return AnyView(VerifyEmailAddressAndMobileView(nullptr, channel.get(), false)); },
             {.detents = {Detent::large()},
              .interactiveDismissDisabled = true,
              .cornerRadius = 24,
              .onDismiss = [self] { self.finishSignIn(false); }})
      .sheet(addMobile.binding(),
             [modelObject] { return AnyView(AddPhoneNumberView(modelObject->logindData.get().value_or(UserModel{}))); },
             {.detents = {Detent::large()},
              .interactiveDismissDisabled = true,
              .cornerRadius = 24,
              .onDismiss = [verification] { verification.set(true); }})
      .fullScreenCover(isSignUpDelegateView.binding(),
                       [self, successful] { return AnyView(SignUpView(successful.binding(), self.delegate)); })
      .transaction(disableAnimationsTransaction(isSignUpDelegateView.binding()));
}

}  // namespace yumbora
