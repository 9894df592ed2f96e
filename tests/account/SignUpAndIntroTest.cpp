// Sign-up through the screen against the stand-in (with a referral code and the e-mail verification that the
// site settings ask for), the add-phone sheet, and the onboarding pages.
#include <gtest/gtest.h>

#include "account/AddPhoneNumberView.h"
#include "account/IntroView.h"
#include "account/SignInViewModel.h"
#include "account/SignUpView.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace sign_up_and_intro_test {

// Drives the sign-up form, the add-phone sheet and the onboarding pages by tapping and typing on
// the host, then checks both what is on screen and what was left behind: the stored user, the
// preference flags and the coordinator's path. Settings and flags are put in place before a screen
// is shown, and the form is filled only after that. Answers from the service arrive later, so
// tests wait for a visible or stored sign of one before they check that other things did not
// happen.
struct SignUpAndIntroTest : testing::AccountTest {
  std::shared_ptr<bool> signedIn = std::make_shared<bool>(false);
  // Both lambdas hold their own copy of the shared pointer instead of `this`, so the bool lives as
  // long as any view that keeps the binding.
  platform::ui::Binding<bool> signedInBinding() {
    auto flag = signedIn;
    return platform::ui::Binding<bool>([flag] { return *flag; }, [flag](bool on) { *flag = on; });
  }
  // Needs the sign-up screen to be showing already. It returns void because the ASSERT macros can
  // only be used in a void function.
  void fillForm(const std::string& email, const std::string& referral) {
    ASSERT_TRUE(typeInto("signup.name", "Ada"));
    ASSERT_TRUE(typeInto("signup.email", email));
    ASSERT_TRUE(typeInto("signup.mobile", "07700900456"));
    ASSERT_TRUE(typeInto("signup.password", "first-pass-1"));
    // An empty referral leaves the field untouched instead of typing nothing into it.
    if (!referral.empty()) ASSERT_TRUE(typeInto("signup.referral", referral));
  }
};

TEST_F(SignUpAndIntroTest, ANewDinerSignsUpVerifiesTheAddressAndGoesOnToTheOnboarding) {
  // The spelling of the channel decides the route: "MAIL" leads to the verification screen, while
  // "email" in the next test, with the same 1, signs in directly.
  storeSettings(1, "MAIL");
  show(SignUpView(signedInBinding(), nullptr));
  fillForm("new.diner@yumbora.test", "DEMO2026");
  ASSERT_TRUE(host->tapIdentifier("signup.signUp"));
  ASSERT_TRUE(waitFor("VerifyEmailAddressAndMobileView"));
  auto user = StoredValues::userData();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->username, "new.diner@yumbora.test");
  EXPECT_EQ(user->referredBy, "DEMO2026");
  EXPECT_EQ(StoredValues::customerId(), user->id);
  EXPECT_FALSE(flag("is_login")) << "verification comes first";
  // The service can hold the code while the screen is still waiting for its answer, so both
  // conditions must be met before typing.
  ASSERT_TRUE(waitUntil([&] { return !lastCode(user->id, "email").empty() && !shows("account.progress"); }));
  ASSERT_TRUE(host->tapIdentifier("verify.emailCode"));
  // No confirm tap follows: entering the whole e-mail code is enough to send it.
  ASSERT_TRUE(host->type(lastCode(user->id, "email")));
  ASSERT_TRUE(waitUntil([&] { return !coordinator->path.get().empty(); }));
  EXPECT_TRUE(flag("is_login"));
  EXPECT_EQ(StoredValues::userData()->emailVerify, 1);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::intro);
  EXPECT_FALSE(*signedIn) << "only a sign-up lent a delegate sets the flag";
}

TEST_F(SignUpAndIntroTest, WithoutVerificationASignUpSignsInAtOnceAndAModalOneHandsBack) {
  storeSettings(1, "email");  // spelt out, it matches no channel
  // This is the flag that leaving the onboarding sets, so the diner counts as having been through
  // it. The key must keep this exact spelling, since the onboarding test reads it too.
  platform::foundation::UserDefaults::standard().set("is_welecome", true);
  // The action does nothing; what matters is that it is not null, unlike in the test above, where
  // the flag stays false.
  auto delegate = std::make_shared<SignInFinishedAction>([](bool) {});
  show(SignUpView(signedInBinding(), delegate));
  fillForm("modal.diner@yumbora.test", "");
  ASSERT_TRUE(host->tapIdentifier("signup.signUp"));
  ASSERT_TRUE(waitUntil([&] { return *signedIn; }));
  EXPECT_TRUE(flag("is_login"));
  EXPECT_TRUE(coordinator->path.get().empty());
  EXPECT_EQ(StoredValues::userData()->referredBy, "");
}

TEST_F(SignUpAndIntroTest, ATakenAddressShowsTheServicesMessageAndStoresNothing) {
  show(SignUpView(signedInBinding(), nullptr));
  // This address belongs to the demo diner whom the add-phone test signs in, so the service
  // already knows it.
  fillForm("diner@yumbora.test", "");
  ASSERT_TRUE(host->tapIdentifier("signup.signUp"));
  ASSERT_TRUE(waitForText("The username has already been taken."));
  EXPECT_TRUE(showsText("Yumobra"));
  EXPECT_FALSE(shows("account.progress"));
  EXPECT_FALSE(StoredValues::userData());
  EXPECT_FALSE(flag("is_login"));
}

TEST_F(SignUpAndIntroTest, TheAddPhoneSheetSavesTheNumberAndStoresTheAnswer) {
  auto model = std::make_shared<SignInViewModel>();
  bool done = false;
  // The sheet takes a stored user, which this login provides. `done` is captured by reference, so
  // the wait below must finish before the test goes on.
  model->login("diner@yumbora.test", "demo-diner-1", [&](std::string) { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  show(AddPhoneNumberView(*StoredValues::userData()));
  // Two spaces count as no number, so submitting them brings up the prompt.
  ASSERT_TRUE(typeInto("addPhone.number", "  "));
  ASSERT_TRUE(host->tapIdentifier("addPhone.submit"));
  EXPECT_TRUE(showsText("Please enter mobile number"));
  ASSERT_TRUE(host->tapText("Ok"));
  // The field still holds the two spaces, so it is focused and emptied before the real number goes
  // in.
  ASSERT_TRUE(host->tap(fieldIn("addPhone.number")));
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("07700900999"));
  ASSERT_TRUE(host->tapIdentifier("addPhone.submit"));
  ASSERT_TRUE(waitUntil([&] { return StoredValues::userData()->phoneNumber == "07700900999"; }));
  EXPECT_EQ(StoredValues::userData()->phoneVerify, 0) << "a new number is not verified";
}

TEST_F(SignUpAndIntroTest, TheOnboardingPagesOnAndLeaveToThePostcodeEntry) {
  show(IntroView());
  EXPECT_TRUE(showsText("Discover"));
  EXPECT_TRUE(shows("intro.skip"));
  EXPECT_FALSE(shows("intro.back"));
  EXPECT_TRUE(showsText("Next"));
  // Three steps from the first page reach the last of four, where the button text changes and skip
  // gives way to back.
  for (int page = 1; page <= 3; ++page) ASSERT_TRUE(host->tapIdentifier("intro.forward"));
  EXPECT_TRUE(showsText("Get Start"));
  EXPECT_FALSE(shows("intro.skip"));
  EXPECT_TRUE(shows("intro.back"));
  EXPECT_TRUE(coordinator->path.get().empty()) << "moving on stores and pushes nothing";
  EXPECT_FALSE(flag("is_welecome"));
  ASSERT_TRUE(host->tapIdentifier("intro.back"));
  EXPECT_TRUE(showsText("Next"));
  EXPECT_TRUE(shows("intro.skip"));
  // Indicators count from 0: three steps forward and one back give 0 + 3 - 1 = 2, so number 2 is
  // the wide one and number 3 is narrow again.
  auto* wide = host->findIdentifier("intro.indicator.2");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->frame().size.width, 25);
  EXPECT_EQ(host->findIdentifier("intro.indicator.3")->frame().size.width, 8);

  ASSERT_TRUE(host->tapIdentifier("intro.skip"));
  EXPECT_TRUE(flag("is_welecome"));
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::postcode);
  // Skipping left the onboarding on page 2, so the first tap moves to page 3 and the second
  // leaves, taking the path from one entry to two.
  ASSERT_TRUE(host->tapIdentifier("intro.forward"));
  ASSERT_TRUE(host->tapIdentifier("intro.forward"));
  EXPECT_EQ(coordinator->path.get().size(), 2u) << "the forward button on the last page leaves again";
}

}  // namespace sign_up_and_intro_test
}  // namespace yumbora
