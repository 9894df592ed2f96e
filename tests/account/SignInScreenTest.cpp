// The sign-in screen through the test host against the stand-in: the form's checks, what follows a sign-in
// (the routing table), remember-me, Google and Apple, and a service that fails.
#include <gtest/gtest.h>

#include "account/SignInView.h"
#include "app/RememberedSignIn.h"
#include "network/KeychainAccess.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace sign_in_screen_test {

using platform::foundation::Json;
using platform::services::ConsentChoice;

// Shows the screen in its two forms, as a page that moves on through the coordinator and as a
// modal that reports to its presenter, and checks the stored sign-in state after each road.
struct SignInScreenTest : testing::AccountTest {
  // One entry per report: true when the diner skipped, false when a sign-in or sign-up was
  // completed. It is not emptied between steps, so tests compare the whole list or its size.
  std::vector<bool> finished;  // what the delegate was told

  void showPage() { show(SignInView()); }
  // The action passed in is what makes the screen modal. It holds a plain this, so the screen may
  // not report after the fixture is gone.
  void showModal() {
    show(SignInView(std::make_shared<SignInFinishedAction>([this](bool skipped) { finished.push_back(skipped); })));
  }
  void fill(const std::string& email, const std::string& password) {
    ASSERT_TRUE(typeInto("signin.email", email));
    ASSERT_TRUE(typeInto("signin.password", password));
  }
  // The login answer the service gives, as a user record.
  void scriptLogin(const Json& user) {
    service->testScript().set("users/login/", {.status = 200, .body = user.dump()});
  }
  // The path must not be empty here, since back() has nothing to return then. Tests wait for a
  // page before they call it.
  PageCase lastPage() const { return coordinator->path.get().back().kind(); }
};

// Blank means nothing but white space, so three spaces count as no address. The format check does
// not trim: a good address with a space before it is invalid. A one-letter ending such as
// "yumbora.t" is refused as well.
TEST_F(SignInScreenTest, TheFormIsCheckedInOrderBeforeAnythingIsSent) {
  struct Case {
    const char* email;
    const char* password;
    const char* message;
  } cases[] = {
      {"", "secret1", "Please enter email address"},
      {"   ", "secret1", "Please enter email address"},
      {"diner@yumbora.test", "  \t", "Please enter password"},
      {" diner@yumbora.test", "secret1", "Please enter valid email address"},
      {"diner@yumbora.t", "secret1", "Please enter valid email address"},
      {"diner yumbora@x.test", "secret1", "Please enter valid email address"},
      {"dineryumbora.test", "secret1", "Please enter valid email address"},
  };
  for (const auto& c : cases) {
    // A new host for each case, so the fields start out empty and an alert of the case before
    // cannot be found.
    host = std::make_unique<platform::ui::TestHost>();
    showPage();
    // An empty string means the field is left alone, which is the untouched form rather than one
    // typed into and cleared.
    if (*c.email) ASSERT_TRUE(typeInto("signin.email", c.email));
    if (*c.password) ASSERT_TRUE(typeInto("signin.password", c.password));
    ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
    EXPECT_TRUE(showsText(c.message)) << c.email << " / " << c.password;
    EXPECT_TRUE(showsText("Yumbora"));
    ASSERT_TRUE(host->tapText("Ok"));
    EXPECT_FALSE(showsText(c.message));
    EXPECT_FALSE(shows("account.progress"));
  }
  // Long top-level domains pass the check and reach the service, which refuses the unknown diner.
  host = std::make_unique<platform::ui::TestHost>();
  showPage();
  fill("someone@yumbora.online", "secret1");
  ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
  EXPECT_TRUE(waitForText("These credentials do not match our records."));
  // A refusal by the service leaves neither the flag nor a user behind, just as a failed form
  // check does.
  EXPECT_FALSE(flag("is_login"));
  EXPECT_FALSE(StoredValues::userData());
}

// The phone is looked at before the verified flags, and spaces or a lone "0" do not count as one.
// The settings' type is then matched without regard to case. With "both", the sheet asks for
// whatever is unverified: with the e-mail done it is titled "Verify Phone Number".
TEST_F(SignInScreenTest, WhatFollowsASignInDependsOnTheSettingsThePhoneAndTheVerifiedFlags) {
  struct Case {
    const char* name;
    std::int64_t signupVerify;  // -1: no stored settings
    const char* type;
    const char* phone;
    int emailVerify;
    int phoneVerify;
    const char* expected;  // a sheet's identifier, or "" when the diner is signed in at once
    const char* title;     // the verification sheet's title
  } cases[] = {
      {"no settings", -1, "mail", "", 0, 0, "", ""},
      {"verification off", 0, "both", "07700900123", 0, 0, "", ""},
      {"no phone comes first", 1, "mail", "", 0, 0, "AddPhoneNumberView", ""},
      {"a spaced phone is no phone", 1, "mail", "07700 900123", 0, 0, "AddPhoneNumberView", ""},
      {"a zero phone is no phone", 1, "phone", "0", 0, 0, "AddPhoneNumberView", ""},
      {"plus and digits is a phone", 1, "MAIL", "+447700900123", 0, 0, "VerifyEmailAddressAndMobileView",
       "Verify Email Address"},
      {"phone unverified", 1, "phone", "07700900123", 1, 0, "VerifyEmailAddressAndMobileView", "Verify Phone Number"},
      {"phone verified", 1, "phone", "07700900123", 0, 1, "", ""},
      {"email spelt out matches nothing", 1, "email", "07700900123", 0, 0, "", ""},
      {"both unverified", 1, "both", "07700900123", 0, 0, "VerifyEmailAddressAndMobileView", "Verification View"},
      {"both, e-mail verified", 1, "both", "07700900123", 1, 0, "VerifyEmailAddressAndMobileView",
       "Verify Phone Number"},
      {"both verified", 1, "both", "07700900123", 1, 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = std::make_unique<platform::ui::TestHost>();
    coordinator = std::make_shared<Coordinator>();
    // The flag is stored outside the host and the coordinator, so a case that ended signed in
    // would otherwise carry over into the next.
    platform::foundation::UserDefaults::standard().set("is_login", false);
    if (c.signupVerify < 0)
      StoredValues::setSiteSettings(std::nullopt);
    else
      storeSettings(c.signupVerify, c.type);
    // The login answer is scripted, so the table alone decides the phone and the flags. The id
    // 4242 is checked again at the end of the loop.
    scriptLogin(Json{{"id", 4242},
                     {"username", "diner@yumbora.test"},
                     {"phone_number", c.phone},
                     {"email_verify", c.emailVerify},
                     {"phone_verify", c.phoneVerify}});
    showPage();
    fill("diner@yumbora.test", "demo-diner-1");
    ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(waitUntil([&] { return !coordinator->path.get().empty(); }));
      EXPECT_TRUE(flag("is_login"));
      // The first-run flags are not set in this test, so the road leads to the intro page.
      EXPECT_EQ(lastPage(), PageCase::intro);
    } else {
      EXPECT_TRUE(waitFor(c.expected));
      // While a verification sheet is open the diner is not signed in yet, and no page is pushed.
      EXPECT_FALSE(flag("is_login"));
      EXPECT_TRUE(coordinator->path.get().empty());
      if (*c.title) EXPECT_TRUE(showsText(c.title));
    }
    // The user is stored in both branches, before a verification is done. A stored user is
    // therefore no sign of a finished sign-in, and is_login has to be asked for that.
    ASSERT_TRUE(StoredValues::userData());
    EXPECT_EQ(StoredValues::userData()->id, 4242);
    EXPECT_EQ(StoredValues::customerId(), 4242);
  }
}

// The first unfinished step wins: the first case has an address stored and still gets the intro.
// With the welcome and the location done, a missing address leads to the postcode search, and the
// main view comes when nothing is left.
TEST_F(SignInScreenTest, TheNextFirstRunPageFollowsTheStoredFlags) {
  struct Case {
    bool welcome;
    bool location;
    bool address;  // a chosen address is stored (sign-out clears it)
    PageCase page;
  } cases[] = {{false, false, true, PageCase::intro},
               {true, false, true, PageCase::postcode},
               {true, true, false, PageCase::searchpostcode},
               {true, true, true, PageCase::MainView}};
  for (const auto& c : cases) {
    host = std::make_unique<platform::ui::TestHost>();
    coordinator = std::make_shared<Coordinator>();
    auto& defaults = platform::foundation::UserDefaults::standard();
    // The key is spelt this way where it is stored, so correcting it here alone would set a flag
    // that nobody reads.
    defaults.set("is_welecome", c.welcome);
    defaults.set("is_locationManage", c.location);
    // Both branches write, because an address left by an earlier case would skip the postcode
    // search.
    if (c.address)
      defaults.set("selected_address",
                   Json{{"id", 3}, {"title", "Home"}, {"address", "1 High Street"}, {"zipcode", "YB1 2AB"}});
    else
      defaults.remove("selected_address");
    showPage();
    ASSERT_TRUE(host->tapIdentifier("signin.skip"));
    ASSERT_EQ(coordinator->path.get().size(), 1u);
    EXPECT_EQ(lastPage(), c.page);
    EXPECT_FALSE(flag("is_login")) << "Skip stores nothing";
  }
}

TEST_F(SignInScreenTest, ModalModeTellsItsPresenterAndClosesItself) {
  // With verification off a sign-in ends at once, so no sheet comes between the button and the
  // report to the presenter.
  storeSettings(0, "");
  host = std::make_unique<platform::ui::TestHost>();
  showModal();
  EXPECT_TRUE(showsText("Please sign in or create an account"));
  ASSERT_TRUE(host->tapIdentifier("signin.skip"));
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(coordinator->path.get().empty());

  host = std::make_unique<platform::ui::TestHost>();
  showModal();
  fill("diner@yumbora.test", "demo-diner-1");
  ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
  // The list still holds the report of the skip, so the second entry is the sign-in's.
  ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
  EXPECT_EQ(finished.back(), false);
  EXPECT_TRUE(flag("is_login"));
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(SignInScreenTest, ASignUpFromTheModalScreenHandsBackThroughTheSignInScreen) {
  storeSettings(0, "");
  showModal();
  // Scrolled down first, so that the sign-up button is within reach of the tap.
  host->scroll(host->findType("ScrollView"), {0, 300});
  ASSERT_TRUE(host->tapIdentifier("signin.signUp"));
  ASSERT_TRUE(shows("SignUpView"));
  ASSERT_TRUE(typeInto("signup.name", "Ada"));
  ASSERT_TRUE(typeInto("signup.email", "cover.diner@yumbora.test"));
  ASSERT_TRUE(typeInto("signup.mobile", "07700900111"));
  ASSERT_TRUE(typeInto("signup.password", "cover-pass-1"));
  ASSERT_TRUE(host->tapIdentifier("signup.signUp"));
  ASSERT_TRUE(waitUntil([&] { return !finished.empty(); }));
  // Exactly one entry: the sign-up is reported through the sign-in screen once, as completed, and
  // not a second time as it closes.
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_TRUE(flag("is_login"));
  EXPECT_FALSE(shows("SignUpView"));
  EXPECT_TRUE(coordinator->path.get().empty()) << "the modal road pushes no page";
}

// Two stores are involved, and both must be written and cleared together: the address and the flag
// in the defaults, the password in the keychain.
TEST_F(SignInScreenTest, RememberMeKeepsTheAddressInTheDefaultsAndThePasswordInTheKeychain) {
  storeSettings(0, "");
  showPage();
  fill("diner@yumbora.test", "demo-diner-1");
  ASSERT_TRUE(host->tapIdentifier("signin.remember"));
  ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
  ASSERT_TRUE(waitUntil([&] { return flag("is_login"); }));
  auto& defaults = platform::foundation::UserDefaults::standard();
  EXPECT_EQ(defaults.string("UserName"), "diner@yumbora.test");
  EXPECT_TRUE(defaults.flag("Remember"));
  EXPECT_EQ(KeychainAccess::load("Password"), "demo-diner-1");
  // Searches the text of each stored value, so the password would also be found inside a larger
  // record such as the stored user.
  for (const auto& key : defaults.keys()) {
    auto value = defaults.value(key);
    EXPECT_EQ(value->dump().find("demo-diner-1"), std::string::npos) << "the password is not in " << key;
  }

  // A new screen comes up with both filled in; signing in without remember-me forgets them.
  host = std::make_unique<platform::ui::TestHost>();
  // is_login is still set from the first sign-in and cannot signal the second. A fresh coordinator
  // has an empty path, so a page on it can.
  coordinator = std::make_shared<Coordinator>();
  showPage();
  ASSERT_TRUE(fieldIn("signin.email"));
  EXPECT_TRUE(showsText("diner@yumbora.test"));
  // The box came up ticked from the remembered sign-in, so this tap clears it.
  ASSERT_TRUE(host->tapIdentifier("signin.remember"));
  ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
  ASSERT_TRUE(waitUntil([&] { return !coordinator->path.get().empty(); }));
  EXPECT_FALSE(RememberedSignIn::load());
  EXPECT_FALSE(KeychainAccess::load("Password"));
}

// An empty message in the table means that the wording is not checked, as for the dropped
// connection. A 200 whose user has the id 0 is a failure too, although the answer itself can be
// read.
TEST_F(SignInScreenTest, AFailingServiceShowsAClearMessageClearsTheProgressAndStoresNothing) {
  struct Case {
    const char* name;
    standin::ScriptedAnswer answer;
    const char* message;
  } cases[] = {
      {"500", {.status = 500, .body = R"({"message":"The kitchen is on fire."})"}, "The kitchen is on fire."},
      {"dropped", {.status = 200, .dropConnection = true}, ""},
      {"no id", {.status = 200, .body = R"({"id":0,"username":"diner@yumbora.test"})"}, kSignInFailedMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = std::make_unique<platform::ui::TestHost>();
    coordinator = std::make_shared<Coordinator>();
    service->testScript().set("users/login/", c.answer);
    showPage();
    fill("diner@yumbora.test", "demo-diner-1");
    ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
    // The alert's button is common to all three cases, so it is the signal that an alert is up,
    // whatever it says.
    ASSERT_TRUE(waitForText("Ok"));
    if (*c.message) EXPECT_TRUE(showsText(c.message));
    EXPECT_FALSE(shows("account.progress"));
    EXPECT_FALSE(flag("is_login"));
    EXPECT_FALSE(StoredValues::userData());
    EXPECT_FALSE(StoredValues::customerId());
    EXPECT_TRUE(coordinator->path.get().empty());
    ASSERT_TRUE(host->tapText("Ok"));
  }
}

// One stored setting, "Y" in either case, governs both buttons. An empty value or no settings at
// all hides them, while the "OR" line remains in each case of the table.
TEST_F(SignInScreenTest, SocialButtonsFollowTheStoredSettings) {
  struct Case {
    const char* google;
    bool shown;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"", false}};
  for (const auto& c : cases) {
    host = std::make_unique<platform::ui::TestHost>();
    storeSettings(0, "", c.google);
    showPage();
    EXPECT_EQ(shows("signin.google"), c.shown) << c.google;
    EXPECT_EQ(shows("signin.apple"), c.shown) << c.google;
    EXPECT_TRUE(showsText("OR"));
  }
  host = std::make_unique<platform::ui::TestHost>();
  StoredValues::setSiteSettings(std::nullopt);
  showPage();
  EXPECT_FALSE(shows("signin.google"));
}

TEST_F(SignInScreenTest, GoogleSignsInWithTheProvidersTokenAndAgainWithoutAskingAndCancellingChangesNothing) {
  storeSettings(0, "");
  showPage();
  consent->answerNext(std::nullopt);
  ASSERT_TRUE(host->tapIdentifier("signin.google"));
  ASSERT_TRUE(waitUntil([&] { return consent->asked() == 1; }));
  // The count rises when the question is asked, before its answer has been dealt with. The loop
  // and the host are run on, so an unwanted alert would have appeared by the checks below.
  platform::foundation::RunLoop::main().runUntilIdle();
  host->settle();
  EXPECT_FALSE(flag("is_login"));
  EXPECT_FALSE(showsText("Ok")) << "a cancelled Google sign-in only goes to the log";
  EXPECT_FALSE(platform::services::GoogleSignIn::sharedInstance().hasPreviousSignIn());

  consent->answerNext(ConsentChoice{"ada@gmail.test", "Ada Lovelace"});
  ASSERT_TRUE(host->tapIdentifier("signin.google"));
  ASSERT_TRUE(waitUntil([&] { return flag("is_login"); }));
  auto user = StoredValues::userData();
  ASSERT_TRUE(user);
  // The provider's whole name goes into firstName, and the address becomes the username.
  EXPECT_EQ(user->firstName, "Ada Lovelace");
  EXPECT_EQ(user->username, "ada@gmail.test");
  EXPECT_TRUE(flag("is_sociallogin"));
  EXPECT_EQ(lastPage(), PageCase::intro);

  // A second sign-in restores the first without the account picker and reaches the same account.
  platform::foundation::UserDefaults::standard().set("is_login", false);
  // is_login was lowered above, so the wait below sees the second sign-in and not the first.
  host = std::make_unique<platform::ui::TestHost>();
  showPage();
  ASSERT_TRUE(host->tapIdentifier("signin.google"));
  ASSERT_TRUE(waitUntil([&] { return flag("is_login"); }));
  // Still the cancelled question and the accepted one: the restored sign-in asked nothing, and the
  // equal id shows that no second account was made.
  EXPECT_EQ(consent->asked(), 2);
  EXPECT_EQ(StoredValues::userData()->id, user->id);
}

// The provider has agreed and the service refuses, so the social flag must wait for the service's
// answer just as is_login does.
TEST_F(SignInScreenTest, ARefusedSocialSignInShowsTheServicesMessageAndStoresNothing) {
  storeSettings(0, "");
  service->testScript().set("users/signup/",
                            {.status = 422, .body = R"({"message":"The social sign-in could not be verified."})"});
  showPage();
  consent->answerNext(ConsentChoice{"ada@gmail.test", "Ada"});
  ASSERT_TRUE(host->tapIdentifier("signin.google"));
  EXPECT_TRUE(waitForText("The social sign-in could not be verified."));
  EXPECT_FALSE(flag("is_login"));
  EXPECT_FALSE(flag("is_sociallogin"));
  EXPECT_FALSE(StoredValues::userData());
  EXPECT_FALSE(shows("account.progress"));
}

TEST_F(SignInScreenTest, AppleSignsInOnceTheDinerAgreesAndACancelShowsTheReason) {
  storeSettings(0, "");
  showPage();
  consent->answerNext(std::nullopt);
  ASSERT_TRUE(host->tapIdentifier("signin.apple"));
  // Unlike a cancelled Google sign-in, which goes to the log, a cancelled Apple sign-in raises an
  // alert. It has to be dismissed before the next tap.
  EXPECT_TRUE(waitForText("The sign-in with Apple was cancelled."));
  EXPECT_FALSE(flag("is_login"));
  ASSERT_TRUE(host->tapText("Ok"));

  consent->answerNext(ConsentChoice{"grace@icloud.test", "Grace"});
  ASSERT_TRUE(host->tapIdentifier("signin.apple"));
  ASSERT_TRUE(waitUntil([&] { return flag("is_login"); }));
  auto user = StoredValues::userData();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->firstName, "Grace");
  // The contact type names the provider in the stored user, where is_sociallogin says merely that
  // some provider was used.
  EXPECT_EQ(user->contactType, "apple");
  EXPECT_TRUE(flag("is_sociallogin"));
}

}  // namespace sign_in_screen_test
}  // namespace yumbora
