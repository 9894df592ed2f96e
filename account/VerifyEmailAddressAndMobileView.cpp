/*
 * Verifies a new diner's phone number, e-mail address or both, then marks the diner as signed in
 * and closes. appear() settles the channel, fills the contact fields from the stored user and asks
 * for the first code. Codes are sent either by a completed code box, when there is a single
 * channel, or by the confirm button after validate(); both answers arrive in verified(). Editing
 * the phone number saves it when the field loses focus. Success, skipping and the automatic
 * verification alert all end in signInAndClose().
 */
#include "account/VerifyEmailAddressAndMobileView.h"

#include "account/AccountForms.h"
#include "account/OtpView.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Text.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {
// Sets the number of code boxes as well as the length the checks demand. The messages say "6
// digits" in plain text and must change with it.
constexpr std::size_t kCodeLength = 6;
constexpr const char* kAutomaticallyVerified =
    "Your mobile number has been automatically verified. Enjoy using Yumbora app.";
}  // namespace

// The default branch serves the phone channel and also none, so a title exists for each value.
const char* verificationTitle(OTPType channel) {
  switch (channel) {
    case OTPType::both:
      return "Verification View";
    case OTPType::email:
      return "Verify Email Address";
    default:
      return "Verify Phone Number";
  }
}

// With a single channel the button repeats the title, for example "Verify Email Address"; with
// both, the title does not read as an action and "Confirm" takes its place.
const char* verificationConfirmLabel(OTPType channel) {
  return channel == OTPType::both ? "Confirm" : verificationTitle(channel);
}

// A view can appear more than once. Without this guard a later appearance would overwrite a phone
// number being edited and request another code.
void VerifyEmailAddressAndMobileView::appear() const {
  if (hasAppeared.get()) return;
  hasAppeared.set(true);
  // The site settings override the channel the view was given. Case is ignored, so "Mail" selects
  // e-mail; a text other than "phone" or "mail", or missing settings, keeps the given channel.
  if (auto settings = StoredValues::siteSettings()) {
    const auto type = platform::foundation::text::lowercased(settings->signupVerifyType);
    if (type == "phone") otpType.set(OTPType::phone);
    if (type == "mail") otpType.set(OTPType::email);
  }
  // The contact fields are filled before the first code is requested. With no stored user both
  // become empty rather than keeping older text.
  const auto stored = StoredValues::userData();
  verifyEmailAddressVM->txtEmailAddress = stored ? stored->username : std::string();
  verifyEmailAddressVM->txtPhoneNumber = stored ? stored->phoneNumber : std::string();
  verifyEmailAddressVM->sendOTP(otpType.get());
}

// Called when the field gains focus as well as when it loses it, and acts on the loss, when
// editing is over. A number equal to the stored one is not sent again, so merely tapping in and
// out costs no request.
void VerifyEmailAddressAndMobileView::phoneFieldFocusChanged(bool focused) const {
  if (focused) return;
  const auto stored = StoredValues::userData();
  auto model = verifyEmailAddressVM.object();
  if (stored && stored->phoneNumber == model->txtPhoneNumber.get()) return;
  const VerifyEmailAddressAndMobileView self = *this;
  model->updatePhoneNumber([self, model](bool saved) {
    if (!saved) return;
    // Reads the stored user afresh, because the copy taken above dates from before the number was
    // saved.
    const auto user = StoredValues::userData();
    if (user && platform::foundation::text::lowercased(user->contactType) == "mobile") {
      model->sendOTP(self.otpType.get());
      return;
    }
    // The alert type is set before the alert is raised, since the Ok button looks at it to decide
    // whether to sign in and close.
    self.alertTypes.set(VerifyAlertType::primary);
    model->errorMessage = std::string(kAutomaticallyVerified);
    model->showError = true;
  });
}

// Checks run before the confirm button sends anything, and the first failure ends them with its
// message. The phone number is examined for each channel except e-mail, where the number is not
// shown.
bool VerifyEmailAddressAndMobileView::validate() const {
  auto& model = verifyEmailAddressVM.get();
  auto fail = [&model](const char* message) {
    model.errorMessage = std::string(message);
    model.showError = true;
    return false;
  };
  const auto channel = otpType.get();
  if (channel != OTPType::email) {
    if (isBlankEntry(model.txtPhoneNumber.get())) return fail("Please enter mobile number");
    // The field must still hold the number that was saved. With no stored user the comparison is
    // against an empty string, so a number that passed the blank test is refused here too.
    const auto stored = StoredValues::userData();
    if ((stored ? stored->phoneNumber : std::string()) != model.txtPhoneNumber.get())
      return fail("It seems you have changed mobile number after otp sent, Please send otp again to verify.");
  }
  // With a single channel only its own code counts: on the phone channel, 6 phone digits pass
  // while the e-mail code is still empty.
  const bool phoneComplete = entryLength(otp.get()) == kCodeLength;
  const bool emailComplete = entryLength(otpEmail.get()) == kCodeLength;
  if (channel == OTPType::phone && !phoneComplete) return fail("Please enter 6 digits OTP.");
  if (channel == OTPType::email && !emailComplete) return fail("Please enter 6 digits OTP.");
  if (channel == OTPType::both && !phoneComplete && !emailComplete) return fail("Please enter 6 digits OTP.");
  return true;
}

// Passes both codes along with the channel, so one call serves all the cases. The answer is
// handled by the same method as that of a completed code box.
void VerifyEmailAddressAndMobileView::confirm() const {
  if (!validate()) return;
  const VerifyEmailAddressAndMobileView self = *this;
  verifyEmailAddressVM->verifyOTP(otpType.get(), otp.get(), otpEmail.get(),
                                  [self](std::int64_t id, bool failed) { self.verified(id, failed); });
}

// The account id is ignored, because nothing here needs it; the forgot-password screen uses the
// same request and does.
void VerifyEmailAddressAndMobileView::verified(std::int64_t, bool failed) const {
  // A refusal raises the alert and keeps the view open, with the login flag untouched.
  if (failed) {
    verifyEmailAddressVM->showError = true;
    return;
  }
  // The delegate is optional, and the sign-up form passes none. It is told before the view closes.
  if (delegate) delegate->didVerify();
  signInAndClose();
}

// The flag is stored before the dismissal, because closing lets the presenting screen go on: the
// sign-up form moves to its next page from the sheet's onDismiss and should find the diner signed
// in.
void VerifyEmailAddressAndMobileView::signInAndClose() const {
  storeAccountFlag(StoredKey::isLogin, true);
  presentationMode.get()();
}

AnyView VerifyEmailAddressAndMobileView::phoneRow() const {
  auto model = verifyEmailAddressVM.object();
  const bool focused = isTextFieldFocused1.get();
  const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
  std::vector<AnyView> row{TextField("", publishedBinding(model, &VerifyEmailAddressViewModel::txtPhoneNumber))
                               .font(theme::medium(16))
                               .foregroundColor(theme::textColor())
                               .keyboardType(KeyboardType::PhonePad)
                               .frame(std::nullopt, 50)
                               .focused(isTextFieldFocused1.binding())
                               .accessibilityIdentifier("verify.phone"),
                           Spacer()};
  // The clear button is there only while the field is being edited. It empties the model's text,
  // to which the field is bound; the stored number stays until a new one is saved.
  if (focused)
    row.push_back(Button(Image::systemName("multiply.circle.fill").foregroundColor(colors::secondary), [model] {
                    model->txtPhoneNumber = std::string();
                  }).accessibilityIdentifier("verify.phone.clear"));
  // The outline lies over the row, so hit testing is turned off for it; otherwise it could take
  // taps meant for the field or the clear button. Without focus it is drawn clear.
  return HStack({.alignment = Center}, std::move(row))
      .padding(Horizontal, kStandardPadding)
      .background(theme::backgroundColor())
      .clipShape(pill)
      .overlay(pill.stroke(focused ? theme::mainColor() : colors::clear, 1).allowsHitTesting(false))
      .padding(1);
}

// Serves both channels: the caller's binding receives the digits and `complete` is handed on to
// the code boxes.
AnyView VerifyEmailAddressAndMobileView::codeSection(const std::string& caption, Binding<std::string> code,
                                                     std::function<void(const std::string&)> complete,
                                                     const std::string& identifier) const {
  return VStack({.spacing = 16},
                {AnyView(TextX{.text = caption, .textColor = theme::textColor(), .font = theme::regular(14)})
                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                 OtpView(theme::mainColor(), colors::clear, std::move(complete), int(kCodeLength), std::move(code),
                         identifier)})
      .frame({.maxWidth = kInfinity})
      .padding(Vertical, kStandardPadding);
}

AnyView VerifyEmailAddressAndMobileView::body() const {
  const VerifyEmailAddressAndMobileView self = *this;
  auto model = verifyEmailAddressVM.object();
  // Read once so that one pass draws a single channel throughout. The callbacks read `otpType`
  // again instead, because appear() may change it after the view was built.
  const OTPType channel = otpType.get();
  std::vector<AnyView> contacts;
  if (channel == OTPType::phone || channel == OTPType::both) {
    contacts.push_back(VStack(
        {.alignment = Leading},
        {AnyView(TextX{.text = "Phone Number", .textColor = theme::textColor(), .font = theme::medium(18)}), phoneRow(),
         AnyView(TextX{.text = "Verification code sent to your phone number.",
                       .textColor = theme::darkTextColor(),
                       .font = theme::regular(14)})}));
  }
  if (channel == OTPType::email || channel == OTPType::both) {
    contacts.push_back(AnyView(TextFieldX(publishedBinding(model, &VerifyEmailAddressViewModel::txtEmailAddress),
                                          "Email Address", "Email Address", true, KeyboardType::Default, INT64_MAX))
                           .disabled(true)
                           .accessibilityIdentifier("verify.email"));
    contacts.push_back(AnyView(TextX{.text = "Verification code sent to your email address.",
                                     .textColor = theme::darkTextColor(),
                                     .font = theme::regular(14)}));
  }
  // Despite its name, a true `isEnable` blocks the resend button, whose label is the model's timer
  // text.
  const bool waiting = model->isEnable.get();
  std::vector<AnyView> scrolled{
      VStack({.spacing = 10}, std::move(contacts)),
      Button(Text(model->lblTimer.get())
                 .font(theme::semiBold(16))
                 .foregroundColor(colors::white)
                 .frame({.maxWidth = kInfinity})
                 .frame(std::nullopt, 45)
                 .background(model->txtEmailAddress.get().empty() || waiting ? theme::darkTextColor() : colors::blue)
                 .clipShape(Capsule()),
             [model, self] { model->sendOTP(self.otpType.get()); })
          .disabled(waiting)
          .padding(Top, 16)
          .padding(Bottom, 10)
          .accessibilityIdentifier("verify.resend")};
  // A finished phone code is sent straight away when the phone is the sole channel. With both
  // channels it returns, so that the first finished code does not start a request while the other
  // is being typed; the confirm button sends them then.
  auto phoneDone = [self](const std::string& code) {
    if (self.otpType.get() != OTPType::phone) return;
    self.verifyEmailAddressVM->verifyOTP(OTPType::phone, code, self.otpEmail.get(),
                                         [self](std::int64_t id, bool failed) { self.verified(id, failed); });
  };
  // The counterpart for e-mail. The phone position is passed empty, as no phone code was asked
  // for.
  auto emailDone = [self](const std::string& code) {
    if (self.otpType.get() != OTPType::email) return;
    self.verifyEmailAddressVM->verifyOTP(OTPType::email, std::string(), code,
                                         [self](std::int64_t id, bool failed) { self.verified(id, failed); });
  };
  // Sections follow the channel, so with both the phone code stands above the e-mail code, in the
  // same order as the contact fields.
  if (channel == OTPType::phone || channel == OTPType::both)
    scrolled.push_back(codeSection("Enter phone code", otp.binding(), phoneDone, "verify.phoneCode"));
  if (channel == OTPType::email || channel == OTPType::both)
    scrolled.push_back(codeSection("Enter email code", otpEmail.binding(), emailDone, "verify.emailCode"));
  const bool bothComplete = entryLength(otp.get()) == kCodeLength && entryLength(otpEmail.get()) == kCodeLength;
  scrolled.push_back(Button(Text(verificationConfirmLabel(channel))
                                .font(theme::semiBold(16))
                                .foregroundColor(colors::white)
                                .frame({.maxWidth = kInfinity})
                                .frame(std::nullopt, 45)
                                .background(bothComplete ? theme::mainColor() : theme::darkTextColor())
                                .clipShape(Capsule()),
                            [self] { self.confirm(); })
                         .padding(Vertical, 10)
                         .accessibilityIdentifier("verify.confirm"));
  // Skipping signs the diner in without a code. The button is left out at checkout.
  if (!isFromCheckOut.get())
    scrolled.push_back(
        Button(AnyView(TextX{.text = "Skip", .textColor = theme::mainColor(), .font = theme::medium(16)}), [self] {
          self.signInAndClose();
        }).accessibilityIdentifier("verify.skip"));
  AnyView column = VStack({HStack({Spacer(),
                                   Text(verificationTitle(channel))
                                       .font(theme::semiBold(24))
                                       .foregroundColor(theme::textColor())
                                       .fixedSize(true, false)
                                       .accessibilityIdentifier("verify.title"),
                                   Spacer()})
                               .padding(10),
                           ScrollView(VStack(std::move(scrolled)))})
                       .padding(Bottom, kSafeAreaBottom)
                       .padding(10);
  std::vector<AnyView> layers{column};
  // Goes on top of the column, so the form is covered while a request runs.
  if (model->inProgress.get()) layers.push_back(AccountProgressOverlay());
  auto primary = alertTypes;
  return ZStack(std::move(layers))
      .navigationBarBackButtonHidden(true)
      .onAppear([self] { self.appear(); })
      .onChange<bool>(isTextFieldFocused1.get(), [self](const bool& focused) { self.phoneFieldFocusChanged(focused); })
      .alert("Yumobra", publishedBinding(model, &VerifyEmailAddressViewModel::showError),
             {{"Ok", ButtonRole::Default,
               [self, primary] {
                 // Ok on an ordinary message just closes the alert and the diner can carry on.
                 // After the automatic verification notice it also signs in and closes the view,
                 // as there is no code left to enter.
                 if (primary.get() == VerifyAlertType::primary) self.signInAndClose();
               }}},
             model->errorMessage.get())
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .accessibilityIdentifier("VerifyEmailAddressAndMobileView");
}

}  // namespace yumbora
