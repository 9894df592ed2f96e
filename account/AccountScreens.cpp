/*
 * Registers factories for the account screens, so a page or route can be turned into a view
 * without its caller knowing the view type. Pages that carry data are unpacked with payloadOf
 * inside their factory, and a view is built when its factory runs, not when it is registered. The
 * directory must have been through addAccountScreens before one of these screens is asked for.
 */
#include "account/AccountScreens.h"

#include "account/AboutUsView.h"
#include "account/AddPhoneNumberView.h"
#include "account/EditProfileView.h"
#include "account/ForgotPasswordView.h"
#include "account/IntroView.h"
#include "account/ProfileViewNew.h"
#include "account/ResetPasswrodView.h"
#include "account/SettingView.h"
#include "account/SignInView.h"
#include "account/SignUpView.h"
#include "account/VerificationView.h"
#include "account/VerifyEmailAddressAndMobileView.h"
#include "account/WebKitView.h"
#include "app/SignInDelegate.h"

namespace yumbora {

using platform::ui::AnyView;

namespace {

// The sign-up page lends the screen the coordinator's sign-in flag and no delegate.
struct SignUpPage : platform::ui::View<SignUpPage> {
  // A page factory receives only the page, so this small view takes the coordinator from the
  // environment instead.
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  AnyView body() const { return SignUpView(coordinator->isSignInBinding(), nullptr); }
};

// Returns a copy of the payload, or a default P when the page holds another type, so the factories
// need no null check. A page without its payload thus opens with default values.
template <class P>
P payloadOf(const Page& page) {
  if (const auto* payload = page.template as<P>()) return *payload;
  return P{};
}

}  // namespace

void addAccountScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::signin, [](const Page&) { return AnyView(SignInView()); });
  directory.addPage(PageCase::signup, [](const Page&) { return AnyView(SignUpPage()); });
  directory.addPage(PageCase::forgotpassword, [](const Page&) { return AnyView(ForgotPasswordView()); });
  // Shows PasswordChangedView, not the ChangePasswordView form, which the account details screen
  // opens as a sheet.
  directory.addPage(PageCase::passwordchange, [](const Page&) { return AnyView(PasswordChangedView()); });
  directory.addPage(PageCase::verification, [](const Page& page) {
    return AnyView(VerificationView(false, OTPType::email, payloadOf<page::Verification>(page).userData, 0));
  });
  directory.addPage(PageCase::verifyEmailAddressAndMobileView, [](const Page& page) {
    return AnyView(
        VerifyEmailAddressAndMobileView(nullptr, payloadOf<page::VerifyEmailAddressAndMobile>(page).verifyType, false));
  });
  directory.addPage(PageCase::addPhoneNumberView, [](const Page& page) {
    return AnyView(AddPhoneNumberView(payloadOf<page::AddPhoneNumber>(page).userData));
  });
  directory.addPage(PageCase::intro, [](const Page&) { return AnyView(IntroView()); });
  directory.add<route::AccountTab>([](const route::AccountTab&) { return AnyView(ProfileViewNew()); });
  directory.addPage(PageCase::editprofile, [](const Page&) { return AnyView(EditProfileView()); });
  directory.addPage(PageCase::settingview, [](const Page&) { return AnyView(SettingView()); });
  directory.addPage(PageCase::webkitview,
                    [](const Page& page) { return AnyView(WebKitView(payloadOf<page::WebKit>(page).url, true)); });
  directory.addPage(PageCase::aboutus, [](const Page&) { return AnyView(AboutUsView()); });
  directory.add<route::SignIn>([](const route::SignIn& signIn) {
    // Without a delegate the view is built by its default constructor, so no null delegate is
    // passed on.
    if (!signIn.delegate) return AnyView(SignInView());
    return AnyView(SignInView(signIn.delegate));
  });
}

}  // namespace yumbora
