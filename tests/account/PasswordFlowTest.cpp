// The forgotten password's whole road through the screens against the stand-in: the address, the e-mailed
// code, the new password, the confirmation and sign-in again, and what a wrong code, a spent reset and a
// failing service show.
#include <gtest/gtest.h>

#include "account/ChangePasswordView.h"
#include "account/ForgotPasswordView.h"
#include "account/ResetPasswrodView.h"
#include "account/SignInView.h"
#include "account/SignInViewModel.h"
#include "network/SessionTokens.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace password_flow_test {

// Drives the mounted screens through the fixture's host by tapping identifiers and typing, then
// checks what is on screen, in StoredValues or in the coordinator's path. The helpers follow the
// flow and depend on its order: askForCode needs SignInView mounted, enterCode needs the
// verification sheet, and choosePassword needs the reset sheet that a right code opens. A code is
// read with lastCode, so a test waits for VerificationView before asking for it. The proof that a
// verified code brings back lives in SessionTokens, which the reset and the replay of a spent one
// share.
struct PasswordFlowTest : testing::AccountTest {
  void askForCode(const std::string& email) {
    ASSERT_TRUE(host->tapIdentifier("signin.forgot"));
    ASSERT_TRUE(shows("ForgotPasswordView"));
    ASSERT_TRUE(typeInto("forgot.email", email));
    ASSERT_TRUE(host->tapIdentifier("forgot.send"));
  }
  // Clears the field first, because a refused code may still stand in it when the second one is
  // typed. No button is tapped afterwards: typing the whole code is what sends it, and the caller
  // waits for the outcome.
  void enterCode(const std::string& code) {
    ASSERT_TRUE(host->tapIdentifier("verification.code"));
    ASSERT_TRUE(host->clearText());
    ASSERT_TRUE(host->type(code));
  }
  // Takes the two values apart so that a mismatch can be typed as well. It returns right after the
  // tap on submit, so the caller checks the alert or waits for PasswordChangedView.
  void choosePassword(const std::string& password, const std::string& confirmation) {
    ASSERT_TRUE(typeInto("reset.password", password));
    ASSERT_TRUE(typeInto("reset.confirm", confirmation));
    ASSERT_TRUE(host->tapIdentifier("reset.submit"));
  }
};

TEST_F(PasswordFlowTest, ForgotVerifyResetAndSignInWithTheNewPassword) {
  storeSettings(0, "");
  show(SignInView());
  askForCode("diner@yumbora.test");
  ASSERT_TRUE(waitFor("VerificationView"));
  EXPECT_TRUE(showsText("Enter the verification code sent to your email address."));

  // Continue with a short code sends nothing.
  ASSERT_TRUE(host->tapIdentifier("verification.continue"));
  EXPECT_TRUE(showsText("Please enter 6 digits OTP."));
  ASSERT_TRUE(host->tapText("Ok"));

  // The 1 is the diner's id, the same one the stored record carries after the sign-in at the end.
  enterCode(lastCode(1, "email"));
  ASSERT_TRUE(waitFor("ResetPasswrodView"));
  // The two differ in the last character only, and the alert is expected without a wait, before
  // any answer could be needed.
  choosePassword("fresh-pass-9", "fresh-pass-8");
  EXPECT_TRUE(showsText("Password and confirm password does not match"));
  ASSERT_TRUE(host->tapText("Ok"));
  // Only the confirmation is typed again; the password field still holds fresh-pass-9.
  ASSERT_TRUE(host->tap(fieldIn("reset.confirm")));
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("fresh-pass-9"));
  // A tap near the left edge, away from the fields, ends the editing before submit is tapped. Its
  // result is not asserted, since it need not hit anything.
  host->tap(platform::ui::Point{4, 60});
  ASSERT_TRUE(host->tapIdentifier("reset.submit"));
  ASSERT_TRUE(waitFor("PasswordChangedView"));
  EXPECT_TRUE(showsText("Password Changed!"));

  // Back to Sign In closes the sheets and the cover: the sign-in screen shows once, nothing is pushed.
  ASSERT_TRUE(host->tapIdentifier("passwordChanged.back"));
  EXPECT_FALSE(shows("PasswordChangedView"));
  EXPECT_FALSE(shows("ForgotPasswordView"));
  EXPECT_TRUE(shows("SignInView"));
  EXPECT_TRUE(coordinator->path.get().empty());

  // This account signs in with demo-diner-1 elsewhere, so getting in with fresh-pass-9 shows that
  // the service really took the reset.
  ASSERT_TRUE(typeInto("signin.email", "diner@yumbora.test"));
  ASSERT_TRUE(typeInto("signin.password", "fresh-pass-9"));
  ASSERT_TRUE(host->tapIdentifier("signin.signIn"));
  ASSERT_TRUE(waitUntil([&] { return flag("is_login"); }));
  EXPECT_EQ(StoredValues::userData()->id, 1);
}

TEST_F(PasswordFlowTest, AWrongCodeKeepsTheSheetAndASpentResetIsRefused) {
  storeSettings(0, "");
  show(SignInView());
  askForCode("diner@yumbora.test");
  ASSERT_TRUE(waitFor("VerificationView"));
  const auto code = lastCode(1, "email");
  // The wrong code must differ from the sent one whatever that is: 000000 is typed, unless it is
  // the real code, and then 111111.
  enterCode(code == "000000" ? "111111" : "000000");
  ASSERT_TRUE(waitForText("The code is not valid or has expired."));
  EXPECT_FALSE(shows("ResetPasswrodView"));
  EXPECT_FALSE(shows("account.progress"));
  ASSERT_TRUE(host->tapText("Ok"));

  // The right code is still accepted after one wrong attempt.
  enterCode(code);
  ASSERT_TRUE(waitFor("ResetPasswrodView"));
  // Copied before the new password is chosen, because the replay below needs the very proof that
  // this reset uses up.
  const auto resetToken = SessionTokens::token();
  ASSERT_TRUE(resetToken) << "the verification's proof comes back in the token headers";
  choosePassword("fresh-pass-9", "fresh-pass-9");
  ASSERT_TRUE(waitFor("PasswordChangedView"));

  // The same proof a second time: the service refuses, the screen says so and nothing changes.
  auto model = std::make_shared<ResetPasswordViewModel>();
  model->confirPassword = std::string("stolen-pass-1");
  SessionTokens::setToken(resetToken);
  SessionTokens::setRefreshToken(resetToken);
  // The outer optional tells whether the callback has run, the inner one is the message it
  // brought. One optional could not tell a callback without a message from one still to come.
  std::optional<std::optional<std::string>> outcome;
  model->resetPassword(1, [&](std::optional<std::string> message) { outcome = message; });
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
  ASSERT_TRUE(*outcome);
  EXPECT_EQ(**outcome, "Please verify the code sent to you before choosing a new password.");
  EXPECT_TRUE(model->showError.get());
  EXPECT_FALSE(model->inProgress.get());
}

// Each failing answer has to end the progress overlay and raise an alert without opening the
// verification sheet. An empty message in the table means that an alert is expected but its
// wording is left open, as for the dropped connection.
TEST_F(PasswordFlowTest, AFailingServiceOrAnEmptyAddressKeepsTheSheetClosed) {
  struct Case {
    const char* name;
    standin::ScriptedAnswer answer;
    const char* message;
  } cases[] = {
      {"500", {.status = 500, .body = R"({"message":"Mail is down."})"}, "Mail is down."},
      {"429",
       {.status = 429, .body = R"({"message":"Too many attempts. Please try again in 15 minutes."})"},
       "Too many attempts. Please try again in 15 minutes."},
      {"dropped", {.status = 200, .dropConnection = true}, ""},
  };
  storeSettings(0, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, so that no alert or sheet of the case before is found by mistake.
    host = std::make_unique<platform::ui::TestHost>();
    service->testScript().set("users/forgot-password-direct", c.answer);
    show(ForgotPasswordView());
    ASSERT_TRUE(typeInto("forgot.email", "diner@yumbora.test"));
    ASSERT_TRUE(host->tapIdentifier("forgot.send"));
    ASSERT_TRUE(waitForText("Ok"));
    // Looks at the first character, which is the terminating zero for an empty message, so the
    // dropped case skips the text check.
    if (*c.message) EXPECT_TRUE(showsText(c.message));
    EXPECT_FALSE(shows("VerificationView"));
    EXPECT_FALSE(shows("account.progress"));
    ASSERT_TRUE(host->tapText("Ok"));
  }
  // The scripted failures go first, so that the blank address is judged by the form's own check.
  service->testScript().clearAll();
  host = std::make_unique<platform::ui::TestHost>();
  show(ForgotPasswordView());
  ASSERT_TRUE(typeInto("forgot.email", "   "));
  ASSERT_TRUE(host->tapIdentifier("forgot.send"));
  EXPECT_TRUE(showsText("Please enter email address"));
  // The outbox is not emptied in between, so this covers the three failing answers too: none of
  // them mailed a code.
  EXPECT_TRUE(service->outbox().messages().empty());
}

// The stored diner has id 4242 while the code is for account 1, so a step that took the id from
// storage would mark or reset the wrong account.
TEST_F(PasswordFlowTest, TheCodeOfAnotherAccountLeavesTheStoredDinerAsItWas) {
  UserModel someoneElse;
  someoneElse.id = 4242;
  someoneElse.username = "someone@yumbora.test";
  StoredValues::setUserData(someoneElse);
  show(ForgotPasswordView());
  ASSERT_TRUE(typeInto("forgot.email", "diner@yumbora.test"));
  ASSERT_TRUE(host->tapIdentifier("forgot.send"));
  ASSERT_TRUE(waitFor("VerificationView"));
  ASSERT_TRUE(host->tapIdentifier("verification.code"));
  ASSERT_TRUE(host->type(lastCode(1, "email")));
  ASSERT_TRUE(waitFor("ResetPasswrodView"));
  auto stored = StoredValues::userData();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->id, 4242);
  EXPECT_EQ(stored->emailVerify, 0) << "only the verified account's record is marked";
  choosePassword("fresh-pass-9", "fresh-pass-9");
  ASSERT_TRUE(waitFor("PasswordChangedView")) << "the reset names the verified account, not the stored one";
}

TEST_F(PasswordFlowTest, ASignedInDinerChangesThePasswordWithTheCurrentOne) {
  // Signs in through the view model, since this test needs the session and not the sign-in screen.
  auto signIn = std::make_shared<SignInViewModel>();
  bool done = false;
  signIn->login("diner@yumbora.test", "demo-diner-1", [&](std::string) { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  show(ChangePasswordView());
  ASSERT_TRUE(host->tapIdentifier("changePassword.submit"));
  EXPECT_TRUE(showsText("Please enter old password"));
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(typeInto("changePassword.current", "not-my-password"));
  ASSERT_TRUE(typeInto("changePassword.new", "changed-pass-1"));
  ASSERT_TRUE(typeInto("changePassword.confirm", "changed-pass-1"));
  ASSERT_TRUE(host->tapIdentifier("changePassword.submit"));
  ASSERT_TRUE(waitForText("The current password is not correct."));
  ASSERT_TRUE(host->tapText("Ok"));
  // The new password and its confirmation stay in the form after the refusal, so only the current
  // password is replaced.
  ASSERT_TRUE(host->tap(fieldIn("changePassword.current")));
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("demo-diner-1"));
  host->tap(platform::ui::Point{4, 60});
  ASSERT_TRUE(host->tapIdentifier("changePassword.submit"));
  ASSERT_TRUE(waitForText("Password has been updated successfully"));
  EXPECT_FALSE(shows("account.progress"));
  EXPECT_EQ(StoredValues::userData()->id, 1) << "a change keeps the diner signed in";
}

// Mounted on its own, the page has no sheets to close, so its button pushes the sign-in page, once
// for each tap: two taps leave two pages. At the end of the reset flow the same button leaves the
// path empty.
TEST_F(PasswordFlowTest, ThePasswordChangedPagePushesSignIn) {
  show(PasswordChangedView());
  ASSERT_TRUE(host->tapIdentifier("passwordChanged.back"));
  ASSERT_TRUE(host->tapIdentifier("passwordChanged.back"));
  ASSERT_EQ(coordinator->path.get().size(), 2u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::signin);
}

}  // namespace password_flow_test
}  // namespace yumbora
