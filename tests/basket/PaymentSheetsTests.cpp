/*
 * Tests the bank check sheet and the wallet pay sheet, which both appear as an alert over a given
 * view controller and pass the chosen action to a callback. The fixture puts a root screen into a
 * controller window and obtains the controller behind it. Each test presents a sheet on that
 * controller, finds the alert as the topmost controller, picks an action by title and checks the
 * answer.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/services/sheets/PaymentSheets.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "tests/support/ScreenBridge.h"

namespace yumbora::testing {
namespace payment_sheets_tests {

using platform::services::BankCheckAnswer;
using platform::ui::uikit::AlertController;

struct PaymentSheetsTest : ::testing::Test {
  void SetUp() override {
    // The bridge fills `screen` while the root is shown, so this has to come before a sheet is
    // built from it.
    host.show(controllers.root(platform::ui::AnyView(ScreenBridge(&screen))));
    ASSERT_NE(screen, nullptr);
    host.settle();
  }
  void TearDown() override { platform::foundation::RunLoop::main().runUntilIdle(); }

  AlertController* shown() {
    host.settle();
    // The cast gives null when something other than an alert is on top, so callers check the
    // result before use.
    return dynamic_cast<AlertController*>(platform::ui::uikit::Application::topViewController());
  }

  // Declared before `host`, so it is destroyed after it; members go in reverse order.
  platform::ui::ControllerWindow controllers;
  platform::ui::TestHost host;
  std::shared_ptr<platform::ui::uikit::ViewController> screen;
};

TEST_F(PaymentSheetsTest, TheBanksCheckOverThePresentingScreenAnsweredOnce) {
  for (auto [title, expected] :
       {std::pair{"Approve", BankCheckAnswer::approve}, std::pair{"Refuse", BankCheckAnswer::refuse},
        std::pair{"Cancel", BankCheckAnswer::cancel}}) {
    platform::services::BankCheckSheet sheet(screen);
    std::vector<BankCheckAnswer> answers;
    // The amount is in minor units: 2460 with "gbp" must read £24.60 in the message. Answers are
    // collected in a vector, so a callback that fires twice fails the comparison.
    sheet.presentBankCheck({"pi_1", 2460, "gbp", ""}, [&](BankCheckAnswer a) { answers.push_back(a); });
    auto* alert = shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message().value_or(""), "Your bank asks you to approve a payment of \u00A324.60.");
    ASSERT_TRUE(alert->chooseAction(title));
    host.settle();
    EXPECT_EQ(answers, std::vector<BankCheckAnswer>{expected});
    EXPECT_EQ(dynamic_cast<AlertController*>(platform::ui::uikit::Application::topViewController()), nullptr)
        << "the sheet goes once answered";
  }
}

TEST_F(PaymentSheetsTest, TheWalletPaySheetShowsTheSummaryAndTellsTheChoice) {
  for (auto [title, authorised] : {std::pair{"Pay", true}, std::pair{"Cancel", false}}) {
    platform::services::WalletPaySheet sheet(screen);
    auto request = platform::services::paymentRequest("merchant.com.yumbora", "GB", "GBP");
    request.paymentSummaryItems = {{"Yumbora", 15.5}};
    std::optional<bool> answer;
    sheet.presentSheet(request, [&](bool a) { answer = a; });
    auto* alert = shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message().value_or(""), "Yumbora  \u00A315.50");
    ASSERT_TRUE(alert->chooseAction(title));
    // An optional without a value never equals a bool, so this also fails when the callback did
    // not run.
    EXPECT_EQ(answer, authorised);
  }
  platform::services::WalletPaySheet orphan{std::weak_ptr<platform::ui::uikit::ViewController>()};
  std::optional<bool> answer;
  // The weak pointer is empty, so there is no screen to present on. The answer is read without
  // settling the host, so the refusal has to arrive before presentSheet returns.
  orphan.presentSheet({}, [&](bool a) { answer = a; });
  EXPECT_EQ(answer, false) << "no screen to show it over";
}

}  // namespace payment_sheets_tests
}  // namespace yumbora::testing
