// The settings screen against the stand-in: its sheets at their heights, app feedback from the subject picker to
// what the service keeps, and the account deletion sheet's close, progress, single request and failure.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/FeedBackBottomSheetView.h"
#include "account/SettingView.h"
#include "account/UserAccountDeleteBottomSheetView.h"
#include "chat/SettingViewModel.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/TextStyle.h"
#include "service/Database.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace setting_screens_test {

using platform::foundation::Json;
using platform::foundation::UserDefaults;
using platform::ui::Node;

struct SettingScreensTest : testing::AccountTest {
  // The feedback the stand-in keeps, oldest first.
  std::vector<Json> storedFeedback() {
    std::vector<Json> all;
    standin::Database database(folder() / "service" / "service.sqlite");
    // Ordered by id, so back() is the newest record. The bodies are parsed without exceptions: a
    // broken one becomes a discarded value instead of ending the test run.
    auto rows = database.prepare("SELECT body FROM records WHERE kind = 'app-feedback' ORDER BY id");
    while (rows.step()) all.push_back(Json::parse(rows.text(0), nullptr, false));
    return all;
  }

  // The subject the feedback form's subject row shows ("Enter Subject" while none is chosen).
  std::string shownSubject() const {
    // Follows the first child of each node downwards until one carries text. A missing row or a
    // branch without text ends in the placeholder, which no expected subject equals.
    const Node* node = host->findIdentifier("feedback.subject");
    while (node) {
      if (auto text = platform::ui::plainTextOf(node->primitive()); !text.empty()) return text;
      node = node->children().empty() ? nullptr : node->children().front().get();
    }
    return "(no subject text)";
  }

  // The subject the picker marks: the row whose frame holds the mark.
  std::string markedSubject() const {
    // The mark is not tied to a subject by name, so its place decides: the row whose top and
    // bottom enclose the mark's vertical middle is the marked one. Rows that are not found are
    // skipped.
    auto* mark = host->findIdentifier("subject.mark");
    if (!mark) return "(none)";
    for (const auto& subject : FeedBackViewModel::subjects()) {
      auto* row = host->findIdentifier("subject." + subject);
      if (row && row->frame().minY() <= mark->frame().midY() && mark->frame().midY() <= row->frame().maxY())
        return subject;
    }
    return "(outside every row)";
  }

  // Takes the last presentation found, so with the picker open over the feedback sheet it gives
  // the picker's 700 and not the 450 beneath. Without a sheet it is 0.
  double presentedHeight() const {
    auto sheets = host->findAllType("Presentation");
    return sheets.empty() ? 0 : sheets.back()->frame().height();
  }

  // Settings shown, and the feedback sheet opened from its row.
  void openFeedback() {
    show(SettingView());
    ASSERT_TRUE(tapShown("settings.feedback"));
    ASSERT_TRUE(waitFor("FeedBackBottomSheetView"));
  }

  // The account the deletion sheet is about: the unverified diner, whom no other test here needs.
  void openDeletion() {
    signInWithProfile("unverified@yumbora.test", "demo-diner-2");
    show(SettingView());
    ASSERT_TRUE(tapShown("settings.delete"));
    ASSERT_TRUE(waitFor("UserAccountDeleteBottomSheetView"));
  }
};

// Each sheet is opened and closed from the same settings screen. The feedback form is filled in on
// the way but not sent, so that reopening it at the end can show whether anything was kept.
TEST_F(SettingScreensTest, EachRowOpensOnlyItsOwnSheetAtItsHeightAndTheFeedbackFormStartsEmptyEachTime) {
  signInWithProfile();
  show(SettingView());
  struct Case {
    const char* row;
    const char* sheet;
    const char* other;
    const char* close;
    double height;
  } cases[] = {
      {"settings.feedback", "FeedBackBottomSheetView", "UserAccountDeleteBottomSheetView", "feedback.close", 450},
      {"settings.delete", "UserAccountDeleteBottomSheetView", "FeedBackBottomSheetView", "delete.close", 470},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(tapShown(c.row));
    ASSERT_TRUE(waitFor(c.sheet));
    EXPECT_FALSE(shows(c.other));
    EXPECT_DOUBLE_EQ(presentedHeight(), c.height);
    // Confirming the picker untouched takes its first subject, so the form now holds both a
    // subject and a text that must be gone later.
    if (std::string(c.sheet) == "FeedBackBottomSheetView") {
      ASSERT_TRUE(tapShown("feedback.subjectBlock"));
      ASSERT_TRUE(tapShown("subject.confirm"));
      ASSERT_TRUE(typeInto("feedback.description", "Left unsent"));
      EXPECT_EQ(shownSubject(), "App Bug/Issue");
    }
    ASSERT_TRUE(host->tapIdentifier(c.close));
    settle();
    EXPECT_FALSE(shows(c.sheet));
  }
  ASSERT_TRUE(tapShown("settings.feedback"));
  ASSERT_TRUE(waitFor("FeedBackBottomSheetView"));
  EXPECT_EQ(shownSubject(), "Enter Subject");
  EXPECT_FALSE(showsText("Left unsent"));
  EXPECT_TRUE(storedFeedback().empty()) << "closing sends nothing";
}

// The cases run on one open form and build on each other: "Dining In" confirmed in the third is
// what the fourth must still show after "Payment" was tapped but not confirmed.
TEST_F(SettingScreensTest, TheSubjectPickerWritesOnlyAConfirmedChoiceAndAlwaysOpensOnTheFirstSubject) {
  signInWithProfile();
  openFeedback();
  struct Case {
    const char* name;
    std::optional<std::string> rowTapped;
    bool confirm;
    std::string shownAfter;
  } cases[] = {
      {"closed untouched", std::nullopt, false, "Enter Subject"},
      {"confirmed at once", std::nullopt, true, "App Bug/Issue"},
      {"a row confirmed", "Dining In", true, "Dining In"},
      {"a row tapped, then closed", "Payment", false, "Dining In"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tapShown("feedback.subjectBlock"));
    ASSERT_TRUE(waitFor("SubjectBottomSheetView"));
    EXPECT_DOUBLE_EQ(presentedHeight(), 700);
    // The picker starts from the first subject, even in the last case, where the form already
    // holds "Dining In".
    EXPECT_EQ(markedSubject(), "App Bug/Issue");
    if (c.rowTapped) {
      // A tap moves the mark inside the picker. The form's own subject changes with the
      // confirmation.
      ASSERT_TRUE(tapShown("subject." + *c.rowTapped));
      EXPECT_EQ(markedSubject(), *c.rowTapped);
    }
    ASSERT_TRUE(tapShown(c.confirm ? "subject.confirm" : "subject.close"));
    EXPECT_FALSE(shows("SubjectBottomSheetView"));
    EXPECT_EQ(shownSubject(), c.shownAfter);
  }
}

TEST_F(SettingScreensTest, FeedbackReachesTheServiceAsTypedAndTheSheetCloses) {
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<std::string> subjectRow;  // nothing: "Confirm" at once
    std::string description;
    std::string subject;
  } cases[] = {
      // Signed out first: the service knows a caller by the session.
      {"signed out", false, "Other", "Hello", "Other"},
      {"spaces kept", true, "Dining In", "  The map is slow  ", "Dining In"},
      {"only line breaks", true, std::nullopt, "\n\n", "App Bug/Issue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Signs in once, at the first case that needs it. The later signed-in case finds the stored
    // customer id and goes on with the same session.
    if (c.signedIn && !StoredValues::customerId()) signInWithProfile();
    openFeedback();
    ASSERT_TRUE(tapShown("feedback.subjectBlock"));
    if (c.subjectRow) ASSERT_TRUE(tapShown("subject." + *c.subjectRow));
    ASSERT_TRUE(tapShown("subject.confirm"));
    ASSERT_TRUE(typeInto("feedback.description", c.description));
    // Records pile up over the cases, so each one is measured against the count just before its
    // send.
    const auto before = storedFeedback().size();
    ASSERT_TRUE(tapShown("feedback.submit"));
    ASSERT_TRUE(waitUntil([&] { return !shows("FeedBackBottomSheetView"); })) << "a send the service took closes it";
    // "Yumobra" is the title of this form's alert, as the failure test below shows, so its absence
    // means that no alert came up.
    EXPECT_FALSE(showsText("Yumobra"));
    auto stored = storedFeedback();
    ASSERT_EQ(stored.size(), before + 1);
    EXPECT_EQ(stored.back().value("subject", ""), c.subject);
    // Compared with the spaces and line breaks in place: the text is neither trimmed nor refused
    // for being blank.
    EXPECT_EQ(stored.back().value("message", ""), c.description);
    // The key itself must be missing for a signed-out caller, not merely hold an empty value.
    EXPECT_EQ(stored.back().contains("customer_id"), c.signedIn) << stored.back().dump();
    if (c.signedIn) EXPECT_EQ(stored.back().value("customer_id", 0), 1);
  }
}

// A failure shows the answer's "message", or a fixed sentence when there is none, as in the 422
// case. A 200 counts as taken even with an empty object, so the last case expects the sheet to
// close.
TEST_F(SettingScreensTest, AnAnswerOtherThanSuccessKeepsTheFormAndShowsItsMessage) {
  signInWithProfile();
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> alert;  // nothing: taken, the sheet closes
  } cases[] = {
      {500, R"({"message":"Feedback is resting."})", "Feedback is resting."},
      {422, R"({"error":"no message here"})", "The service could not complete the request."},
      {200, "{}", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    script("app-feedback/", c.status, c.body);
    openFeedback();
    ASSERT_TRUE(tapShown("feedback.subjectBlock"));
    ASSERT_TRUE(tapShown("subject.confirm"));
    ASSERT_TRUE(typeInto("feedback.description", "It broke"));
    ASSERT_TRUE(tapShown("feedback.submit"));
    if (!c.alert) {
      EXPECT_TRUE(waitUntil([&] { return !shows("FeedBackBottomSheetView"); }));
      continue;
    }
    ASSERT_TRUE(waitForText(*c.alert));
    EXPECT_TRUE(showsText("Yumobra"));
    EXPECT_FALSE(shows("feedback.loading"));
    ASSERT_TRUE(host->tapText("OK"));
    settle();
    EXPECT_FALSE(showsText(*c.alert));
    // After the alert is dismissed the form must be as it was, subject and text included, so the
    // diner can send again without retyping.
    EXPECT_TRUE(shows("FeedBackBottomSheetView"));
    EXPECT_EQ(shownSubject(), "App Bug/Issue");
    EXPECT_TRUE(showsText("It broke"));
    ASSERT_TRUE(host->tapIdentifier("feedback.close"));
    settle();
  }
}

TEST_F(SettingScreensTest, ClosingTheDeletionSheetSendsNothing) {
  openDeletion();
  ASSERT_TRUE(host->tapIdentifier("delete.close"));
  settle();
  EXPECT_FALSE(shows("UserAccountDeleteBottomSheetView"));
  EXPECT_TRUE(UserDefaults::standard().flag(StoredKey::isLogin));
  // Signing in anew is the proof that the account exists, since the flag above tells just what the
  // app has stored.
  EXPECT_TRUE(sendSignIn(Json{{"username", "unverified@yumbora.test"}, {"password", "demo-diner-2"}, {"role_id", "5"}}))
      << "the account is still there";
}

TEST_F(SettingScreensTest, DeletingShowsProgressSendsOneRequestHoweverOftenTappedAndEndsOnSignIn) {
  openDeletion();
  const auto customer = StoredValues::customerId();
  ASSERT_TRUE(customer);
  // The service answers one deletion as done, once the test lets it; a second DELETE would reach the real route
  // and delete the account.
  standin::ScriptedAnswer done;
  // Shaped like the record of the deleted user, because the scripted answer takes the place of the
  // real route and nothing is deleted behind it.
  done.body = Json{{"id", *customer}, {"username", "unverified@yumbora.test"}, {"role_id", 5}}.dump();
  done.times = 1;
  const std::string deletion = "users/" + std::to_string(*customer) + "/";
  service->testScript().set(deletion, done);
  // The answer is held back so that the sheet stays in its waiting state for the checks below.
  // Both script and hold must be in place before the first tap.
  service->testScript().hold(deletion);

  ASSERT_TRUE(host->tapIdentifier("delete.confirm"));
  host->settle();
  EXPECT_TRUE(shows("delete.loading")) << "progress while the deletion is under way";
  {
    auto* progress = host->findIdentifier("delete.loading");
    // Both texts of the sheet are checked, because progress laid over either of them would make it
    // unreadable.
    for (const char* text : {"Are you sure you want to delete your account?",
                             "This will erase all your data including all types of orders, saved addresses and "
                             "payment methods."}) {
      auto* question = host->findText(text);
      ASSERT_NE(question, nullptr) << text;
      EXPECT_FALSE(progress->frame().intersects(question->frame())) << "the progress is drawn over: " << text;
    }
  }
  // Whether a tap finds the button is left unchecked. What counts is that these three send no
  // further request while the first is held.
  for (int tap = 0; tap < 3; ++tap) {
    host->tapIdentifier("delete.confirm");
    host->settle();
  }
  service->testScript().release(deletion);
  // The page pushed on the coordinator is the last visible effect of a finished deletion, so it
  // serves as the signal to go on.
  ASSERT_TRUE(waitUntil([&] { return !coordinator->path.get().empty(); }));
  settle();
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::signin);
  EXPECT_FALSE(shows("UserAccountDeleteBottomSheetView"));
  EXPECT_FALSE(UserDefaults::standard().flag(StoredKey::isLogin));

  service->testScript().clearAll();
  // The scripted answer removed nothing, so this sign-in works as long as no further DELETE got
  // past the script.
  EXPECT_TRUE(sendSignIn(Json{{"username", "unverified@yumbora.test"}, {"password", "demo-diner-2"}, {"role_id", "5"}}))
      << "only the one scripted DELETE went out";
}

TEST_F(SettingScreensTest, ARefusedDeletionLeavesTheSheetReadyToTryAgain) {
  openDeletion();
  const auto customer = StoredValues::customerId();
  ASSERT_TRUE(customer);
  standin::ScriptedAnswer refused;
  refused.status = 500;
  refused.body = R"({"message":"The account could not be deleted."})";
  // The refusal is given once, so the second try below is answered by the service's real route.
  refused.times = 1;
  service->testScript().set("users/" + std::to_string(*customer) + "/", refused);

  ASSERT_TRUE(host->tapIdentifier("delete.confirm"));
  ASSERT_TRUE(waitForText("The account could not be deleted."));
  EXPECT_FALSE(shows("delete.loading"));
  // This alert's button reads "Ok", while the feedback form's reads "OK". The text is matched as
  // it is shown.
  ASSERT_TRUE(host->tapText("Ok"));
  settle();
  // A refusal leaves the diner signed in with the sheet open and the progress gone, which is what
  // makes the second tap possible.
  EXPECT_TRUE(shows("UserAccountDeleteBottomSheetView"));
  EXPECT_TRUE(UserDefaults::standard().flag(StoredKey::isLogin));

  ASSERT_TRUE(host->tapIdentifier("delete.confirm"));
  ASSERT_TRUE(waitUntil([&] { return !coordinator->path.get().empty(); })) << "the second try goes out";
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::signin);
  // The stored user goes together with the sign-in, so the app holds no record of a deleted
  // account.
  EXPECT_FALSE(StoredValues::userData());
}

// Calls the view model without a screen, first signed out and then signed in, because the order
// decides which stored id the calls find.
TEST_F(SettingScreensTest, TheViewModelsOperationsWithoutAnIdOrWithoutData) {
  // Nobody signed in: the deletion goes to "users/0", which is nobody's, and nothing changes.
  auto vm = std::make_shared<SettingViewModel>();
  int completions = 0;
  vm->deleteAccount([&](bool) { ++completions; });
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  // The completion reports a finished deletion. A failed one shows itself through showError and
  // the message instead, so a caller must not wait for the completion to learn of it.
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(vm->showError.get());
  EXPECT_FALSE(vm->errorMessage.get().empty());
  // Returns false at once and leaves inProgress down, so a caller is not left with progress that
  // nothing would end.
  EXPECT_FALSE(vm->updateNotificationSettings({"1", "1", "1", "1", "1", "1", "1"})) << "nothing sent signed out";
  EXPECT_FALSE(vm->inProgress.get());

  signInWithProfile();
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  // The list has to hold something first, or the empty list at the end would prove nothing about
  // the scripted answer.
  ASSERT_FALSE(vm->arrOrder.get().empty());
  script("orders/", 200, "{}");
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  EXPECT_TRUE(vm->arrOrder.get().empty()) << "an answer without \"data\" is an empty list";
}

}  // namespace setting_screens_test
}  // namespace yumbora
