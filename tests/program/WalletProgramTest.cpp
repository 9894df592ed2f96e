// The wallet pages in the real program, driven through its automation input against the embedded stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace wallet_program_test {

using platform::foundation::Json;
using testing::AppProcess;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-wallet-program-") {}
};

const Json kHome = {{"id", 1},
                    {"title", "Home"},
                    {"address", "1 High Street"},
                    {"zipcode", "YB1 2AB"},
                    {"latitude", "51.5"},
                    {"longitude", "-0.1"}};

bool waitFor(AppProcess& app, const char* key, const std::string& value, bool gone = false, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds, gone);
}

bool tap(AppProcess& app, const char* key, const std::string& value) {
  auto answer = testing::tapSettled(app, key, value);
  return answer && (*answer)["ok"] == true && answer->value("handled", false);
}

// Scrolls the scroll view that holds the element down by `points`.
bool scrollDown(AppProcess& app, const std::string& identifier, double points) {
  auto answer = app.command(Json{{"command", "scroll"}, {"identifier", identifier}, {"dx", 0}, {"dy", points}});
  return answer && (*answer)["ok"] == true;
}

bool openPage(AppProcess& app, const std::string& page) {
  auto answer = app.command(Json{{"command", "open-page"}, {"page", page}});
  return answer && (*answer)["ok"] == true;
}

bool quit(AppProcess& app) { return testing::quitAndExit(app); }

// The demo diner signed in on `folder`, as the sign-in screen leaves the device.
void signInOn(const TempFolder& folder) {
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "first.log");
  ASSERT_TRUE(app->isRunning());
  auto serviceUrl = app->awaitErrorLine("yumbora: embedded service on ");
  auto token = app->awaitErrorLine("FCM registration token: ");
  ASSERT_TRUE(serviceUrl && token);
  testing::signInAsTheDemoDiner(folder.path, *serviceUrl, *token, kHome);
  ASSERT_TRUE(quit(*app));
}

TEST(WalletProgram, AWalletTopUpWithASavedCardShowsTheNewBalance) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOn(folder));
  auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(openPage(*app, "mycredit"));
  ASSERT_TRUE(waitFor(*app, "text", "Credit History"));
  ASSERT_TRUE(waitFor(*app, "text", "£15.00")) << "the seeded balance";
  ASSERT_TRUE(tap(*app, "identifier", "credit.add"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddCreditBottomSheetView"));
  ASSERT_TRUE(tap(*app, "identifier", "credit.amount.20.0"));
  ASSERT_TRUE(tap(*app, "identifier", "paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(waitFor(*app, "identifier", "cardSelection.card.8101")) << "the card row opens the saved cards";
  ASSERT_TRUE(tap(*app, "identifier", "cardSelection.card.8101"));
  ASSERT_TRUE(scrollDown(*app, "cardSelection.addNewCard", 400));
  ASSERT_TRUE(tap(*app, "identifier", "cardSelection.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "CardSelectionBottomSheetView", true));
  ASSERT_TRUE(tap(*app, "identifier", "credit.pay"));
  // The loading layer takes every touch while the payment runs; the close is tapped once it has settled.
  ASSERT_TRUE(tap(*app, "identifier", "credit.close"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddCreditBottomSheetView", true));
  // The balance is the stored user's, which the recorded credit refreshes; the page reads it when it draws.
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(openPage(*app, "mycredit"));
  EXPECT_TRUE(waitFor(*app, "text", "£35.00"));
  EXPECT_FALSE(waitFor(*app, "text", "Your card has declined, please use another card or try again", false, 1));
  EXPECT_TRUE(waitFor(*app, "identifier", "credit.history.5")) << "the new entry in the history";
  ASSERT_TRUE(quit(*app));
}

TEST(WalletProgram, TheSavedCardWalletMakesACardTheDefaultAndForgetsItWhenItIsDeleted) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOn(folder));
  {
    auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_TRUE(openPage(*app, "mywallet"));
    ASSERT_TRUE(waitFor(*app, "identifier", "wallet.marker.5"));
    ASSERT_TRUE(waitFor(*app, "identifier", "wallet.loading", true));
    ASSERT_TRUE(tap(*app, "identifier", "walletCard.0.capsule"));
    EXPECT_TRUE(waitFor(*app, "text", "Default"));
    ASSERT_TRUE(tap(*app, "identifier", "paymentRow.Card"));
    EXPECT_TRUE(waitFor(*app, "identifier", "paymentRow.Card.ticked"));
    ASSERT_TRUE(quit(*app));
  }
  {
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    auto stored = defaults.dictionary("selected_card");
    ASSERT_TRUE(stored && stored->is_object());
    EXPECT_EQ(stored->value("id", 0), 8101);
    EXPECT_EQ(defaults.string("selected_payment_mode"), "Stripe");
  }
  {
    auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "third.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_TRUE(openPage(*app, "mywallet"));
    ASSERT_TRUE(waitFor(*app, "text", "Default")) << "the stored default shows again";
    EXPECT_TRUE(waitFor(*app, "identifier", "paymentRow.Card.ticked"));
    ASSERT_TRUE(tap(*app, "identifier", "wallet.delete"));
    ASSERT_TRUE(waitFor(*app, "text", "Are you sure you want to delete this card?"));
    ASSERT_TRUE(tap(*app, "text", "Delete"));
    EXPECT_TRUE(waitFor(*app, "identifier", "wallet.marker.5", true)) << "one card fewer";
    EXPECT_TRUE(waitFor(*app, "text", "Default", true)) << "no default left";
    ASSERT_TRUE(quit(*app));
  }
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  EXPECT_FALSE(defaults.dictionary("selected_card")) << "the deleted default card is forgotten";
}

}  // namespace wallet_program_test
}  // namespace yumbora
