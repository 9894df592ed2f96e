// Codes by e-mail and text: the resend countdown on the virtual clock, the code boxes, and the verification
// screen against the stand-in with right, wrong and expired codes.
#include <gtest/gtest.h>

#include "account/OtpView.h"
#include "account/SignInViewModel.h"
#include "account/VerifyEmailAddressAndMobileView.h"
#include "account/VerifyEmailAddressViewModel.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace verification_test {

using namespace platform::ui;

// Presents `content` as a sheet at once, as the sign-in and sign-up screens do.
struct SheetPresenter : View<SheetPresenter> {
  // Must be set before the presenter is shown, because `body` hands it straight to the sheet.
  std::function<AnyView()> content;
  // Starts true so that the sheet is up from the first render. The sheet clears it on closing,
  // which turns the text behind it to "closed"; tests wait for that word.
  State<bool> shown{true};
  AnyView body() const {
    // With interactive dismissal off, "closed" means that the sheet's own content ended it.
    return Text(shown.get() ? "presenting" : "closed")
        .sheet(shown.binding(), content, {.interactiveDismissDisabled = true});
  }
};

// Shared steps for the code tests, used in a fixed order: sign in, mark the stored user unverified
// if the test needs to see the marks change, then show the verification sheet. Signing in must
// come first because the later steps read the stored user.
struct VerificationTest : testing::AccountTest {
  // Signs the demo diner in through the sign-in view model, as the screen does.
  void signInDemoDiner() {
    auto model = std::make_shared<SignInViewModel>();
    bool done = false;
    model->login("diner@yumbora.test", "demo-diner-1", [&](std::string) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(StoredValues::userData());
  }
  // Copies the stored user, clears both marks and writes the copy back. Only the local record
  // changes, not the service's account. It dereferences the stored user, so someone must be signed
  // in.
  void markStoredUnverified() {
    auto user = *StoredValues::userData();
    user.emailVerify = 0;
    user.phoneVerify = 0;
    StoredValues::setUserData(user);
  }
  // Opening the screen sends the codes by itself, so this waits until the progress indicator has
  // gone; after that a test can read the code with `lastCode`. The channel is captured by value
  // because the builder can run after this call has returned.
  void showVerification(OTPType channel) {
    SheetPresenter presenter;
    presenter.content = [channel] { return AnyView(VerifyEmailAddressAndMobileView(nullptr, channel, false)); };
    show(presenter);
    ASSERT_TRUE(waitUntil([&] { return !shows("account.progress") && shows("VerifyEmailAddressAndMobileView"); }));
  }
  // The tap has to come first, as typing goes to the focused field. It returns a bool instead of
  // asserting, so that the caller's own ASSERT ends the test.
  bool typeCode(const std::string& row, const std::string& code) {
    if (!host->tapIdentifier(row)) return false;
    return host->type(code);
  }
};

TEST_F(VerificationTest, TheResendCountdownCountsThirtySecondsOnTheVirtualClock) {
  signInDemoDiner();
  auto model = std::make_shared<VerifyEmailAddressViewModel>();
  EXPECT_EQ(model->lblTimer.get(), "Send Code");
  // `isEnable` is true while the countdown runs and false when a code may be requested, so it
  // reads the opposite way to an enabled send button.
  EXPECT_FALSE(model->isEnable.get());
  model->sendOTP(OTPType::email);
  ASSERT_TRUE(waitUntil([&] { return !model->inProgress.get(); }));
  // A fresh countdown shows the bare time; the longer wording appears from the first tick on.
  EXPECT_EQ(model->lblTimer.get(), "00:30");
  EXPECT_TRUE(model->isEnable.get());
  host->advance(std::chrono::seconds(1));
  EXPECT_EQ(model->lblTimer.get(), "Send again in 00:29 seconds");
  // 29 - 20 leaves 9, padded to two digits.
  host->advance(std::chrono::seconds(20));
  EXPECT_EQ(model->lblTimer.get(), "Send again in 00:09 seconds");

  // Asking again restarts the count with one timer.
  model->sendOTP(OTPType::email);
  ASSERT_TRUE(waitUntil([&] { return !model->inProgress.get(); }));
  EXPECT_EQ(model->lblTimer.get(), "00:30");
  // One second takes one off the restarted count. Had the earlier timer kept running beside the
  // new one, the label would already say 00:28.
  host->advance(std::chrono::seconds(1));
  EXPECT_EQ(model->lblTimer.get(), "Send again in 00:29 seconds");
  // 29 - 28 = 1: the last second still counts as running.
  host->advance(std::chrono::seconds(28));
  EXPECT_EQ(model->lblTimer.get(), "Send again in 00:01 seconds");
  EXPECT_TRUE(model->isEnable.get());
  // Reaching zero goes straight back to the idle label, with no 00:00 in between.
  host->advance(std::chrono::seconds(1));
  EXPECT_EQ(model->lblTimer.get(), "Send Code");
  EXPECT_FALSE(model->isEnable.get());
  EXPECT_EQ(model->timerCount.get(), 0);
  EXPECT_FALSE(model->isCountdownRunning());
  // More time passes to show that the timer has really stopped and does not count below zero.
  host->advance(std::chrono::seconds(5));
  EXPECT_EQ(model->lblTimer.get(), "Send Code");
}

TEST_F(VerificationTest, APastedSevenCharacterCodeIsCutToSixAndCompletesOnce) {
  struct CodeScreen : View<CodeScreen> {
    // Shared with the test, so the callback adds to the same vector that the test reads
    // afterwards.
    std::shared_ptr<std::vector<std::string>> completed;
    State<std::string> code{""};
    AnyView body() const {
      // A local copy lets the callback hold the pointer itself instead of `this`, which may be a
      // short-lived copy of the view.
      auto done = completed;
      return VStack({OtpView(
                         namedColor("MainColor"), colors::clear, [done](const std::string& c) { done->push_back(c); },
                         6, code.binding()),
                     Text("code " + code.get())});
    }
  };
  auto completed = std::make_shared<std::vector<std::string>>();
  CodeScreen screen;
  screen.completed = completed;
  show(screen);
  ASSERT_TRUE(host->tapIdentifier("otp"));
  // One character too many, entered in one go: "1234567" must become "123456" and report once. A
  // second report would leave two entries in the vector.
  ASSERT_TRUE(host->type("1234567"));
  host->settle();
  EXPECT_TRUE(showsText("code 123456"));
  EXPECT_EQ(*completed, std::vector<std::string>{"123456"});
  EXPECT_TRUE(showsText("6"));
  EXPECT_FALSE(showsText("7"));
  EXPECT_EQ(host->focusedField(), nullptr) << "a complete code puts the keypad away";
}

TEST_F(VerificationTest, TheRightEmailCodeVerifiesSignsInAndClosesTheSheet) {
  signInDemoDiner();
  markStoredUnverified();
  showVerification(OTPType::email);
  EXPECT_TRUE(showsText("Verify Email Address"));
  EXPECT_TRUE(showsText("diner@yumbora.test"));
  EXPECT_TRUE(showsText("00:30"));
  // The demo diner is user 1 at the service. The sheet has already asked for this code, and its
  // length is checked because only a full six characters are sent without a confirm tap.
  const auto code = lastCode(1, "email");
  ASSERT_EQ(code.size(), 6u);
  ASSERT_TRUE(typeCode("verify.emailCode", code));
  ASSERT_TRUE(waitUntil([&] { return showsText("closed"); }));
  EXPECT_TRUE(flag("is_login"));
  EXPECT_EQ(StoredValues::userData()->emailVerify, 1);
  EXPECT_EQ(StoredValues::userData()->phoneVerify, 0) << "an e-mail check leaves the phone as it was";
}

TEST_F(VerificationTest, AWrongOrExpiredCodeShowsTheServicesMessageAndChangesNothing) {
  signInDemoDiner();
  markStoredUnverified();
  showVerification(OTPType::email);
  const auto code = lastCode(1, "email");
  // Picks a code that is certain to be wrong: "000000", unless that happens to be the real one, in
  // which case "111111".
  ASSERT_TRUE(typeCode("verify.emailCode", code == "000000" ? "111111" : "000000"));
  ASSERT_TRUE(waitForText("The code is not valid or has expired."));
  EXPECT_FALSE(shows("account.progress"));
  EXPECT_FALSE(flag("is_login"));
  EXPECT_EQ(StoredValues::userData()->emailVerify, 0);
  ASSERT_TRUE(host->tapText("Ok"));
  // Closing the message leaves the sheet open, so the diner can try again.
  EXPECT_TRUE(showsText("presenting"));

  // Eleven minutes on, the right code has expired.
  now += 11 * 60;
  ASSERT_TRUE(host->tapIdentifier("verify.emailCode"));
  // The boxes still hold the wrong code and would have no room for the right one.
  ASSERT_TRUE(host->clearText());
  // This is the code read earlier, so its age alone makes the service refuse it.
  ASSERT_TRUE(host->type(code));
  ASSERT_TRUE(waitForText("The code is not valid or has expired."));
  EXPECT_FALSE(flag("is_login"));
  EXPECT_EQ(StoredValues::userData()->emailVerify, 0);
}

TEST_F(VerificationTest, ConfirmChecksTheNumberAndTheCodesBeforeSending) {
  signInDemoDiner();
  markStoredUnverified();
  showVerification(OTPType::both);
  EXPECT_TRUE(showsText("Verification View"));
  EXPECT_TRUE(showsText("Confirm"));
  // Nothing has been typed yet, so the screen answers with its own prompt.
  ASSERT_TRUE(host->tapIdentifier("verify.confirm"));
  EXPECT_TRUE(showsText("Please enter 6 digits OTP."));
  ASSERT_TRUE(host->tapText("Ok"));

  // One complete code of the two is enough to send; the right phone code verifies the phone alone... and both
  // flags are set for a "both" check.
  ASSERT_TRUE(typeCode("verify.phoneCode", lastCode(1, "phone")));
  ASSERT_TRUE(host->tapIdentifier("verify.confirm"));
  ASSERT_TRUE(waitForText("The code is not valid or has expired.")) << "both codes are checked on a both screen";
  ASSERT_TRUE(host->tapText("Ok"));
  // The phone row still holds its code, so only the e-mail code is added. The refused attempt did
  // not use up the phone code, which is accepted now.
  ASSERT_TRUE(typeCode("verify.emailCode", lastCode(1, "email")));
  ASSERT_TRUE(host->tapIdentifier("verify.confirm"));
  ASSERT_TRUE(waitUntil([&] { return showsText("closed"); }));
  EXPECT_EQ(StoredValues::userData()->emailVerify, 1);
  EXPECT_EQ(StoredValues::userData()->phoneVerify, 1);
  EXPECT_TRUE(flag("is_login"));
}

TEST_F(VerificationTest, SkipSignsInWithoutSendingAndAServiceFailureClearsTheProgress) {
  signInDemoDiner();
  // Set before the sheet opens, because opening it sends the request. The path ends in "both" even
  // though the screen is for e-mail only.
  service->testScript().set("users/1/send-otp-both", {.status = 500, .body = R"({"message":"Codes are down."})"});
  showVerification(OTPType::email);
  EXPECT_TRUE(waitForText("Codes are down."));
  EXPECT_FALSE(shows("account.progress"));
  EXPECT_TRUE(showsText("Send Code")) << "no countdown after a failed send";
  ASSERT_TRUE(host->tapText("Ok"));
  ASSERT_TRUE(host->tapIdentifier("verify.skip"));
  EXPECT_TRUE(showsText("closed"));
  // Signing in through the model leaves this flag off, as the wrong-code test shows, so it is the
  // skip that turned it on.
  EXPECT_TRUE(flag("is_login"));
}

}  // namespace verification_test
}  // namespace yumbora
