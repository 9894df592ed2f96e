// Help, the FAQ and the partner application through the real program: a signed-in diner reads a payment answer
// and an FAQ, then walks the partner introduction and every page and sheet of the application to its
// confirmation.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/HelpSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace help_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace help_steps = testing::help_steps;
using testing::account_steps::backToTheAccountTab;
using testing::account_steps::openAccountRow;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-help-program-") {}
};

// One run of the program covers both pages, with the way back to the account tab between them.
TEST(HelpProgram, ADinerReadsAPaymentAnswerAndAnFaq) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  // A second start on the same folder: the diner is signed in from what the first run left there.
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "HelpView"));
  ASSERT_TRUE(waitFor(*app, "text", "Payment help"));
  // An element can be found while its page is still moving into place, so the page is left to
  // settle before the tap.
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "text", "Payment help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentHelpView"));
  // The row on the help page and the heading here differ only in the capital H, so the two strings
  // are not interchangeable.
  ASSERT_TRUE(waitFor(*app, "text", "Payment Help"));
  ASSERT_TRUE(tap(*app, "text", "When is a refund paid back?"));
  ASSERT_TRUE(waitFor(*app, "identifier", "help.question.5"));
  // The unfolded answer is looked up by its element type rather than its words. An answer without
  // a found field counts as not found.
  auto answer = app->command(Json{{"command", "find"}, {"type", "ViewRepresentable"}});
  ASSERT_TRUE(answer && answer->value("found", false)) << "the answer unfolds";
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "PaymentHelpView"));
  // This text belongs to the help page, so it shows that back led there and not further.
  ASSERT_TRUE(waitFor(*app, "text", "Contact Yumbora"));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "HelpView"));

  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "faq"));
  ASSERT_TRUE(waitFor(*app, "identifier", "FQAView"));
  ASSERT_TRUE(waitFor(*app, "text", "What is Yumbora?"));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "text", "What is Yumbora?"));
  // The two literals join into one string, and the space ending the first is part of the sentence
  // looked for.
  ASSERT_TRUE(waitFor(*app, "text",
                      "Yumbora brings you food from independent restaurants near you, for delivery, collection or "
                      "eating in."));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

// The walk itself is in applyAsAPartner. This test supplies the signed-in program and checks what
// is left on screen after the confirmation.
TEST(HelpProgram, ThePartnerApplicationRunsThroughEveryPageAndSheetToItsConfirmation) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // The steps fail with fatal assertions that return only from their own function, so without the
  // wrapper the test would carry on from a half-finished application.
  ASSERT_NO_FATAL_FAILURE(help_steps::applyAsAPartner(*app));
  EXPECT_TRUE(isShown(*app, "identifier", "partner.agreement.ticked")) << "the answers stay on screen";
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace help_program_test
}  // namespace yumbora
