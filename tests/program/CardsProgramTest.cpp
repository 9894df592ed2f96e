// Paying by card and wallet pay through the real program, from a filled basket: a card added at checkout and
// paid with the bank's check, a declined card, wallet pay approved and cancelled. Nothing of a card's number
// or CVC is left in the program's log, its stored values or the service's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace cards_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-cards-program-") {}
};

bool waitFor(AppProcess& app, const char* key, const std::string& value, bool gone = false, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds, gone);
}

bool tap(AppProcess& app, const char* key, const std::string& value) {
  auto answer = testing::tapSettled(app, key, value);
  return answer && (*answer)["ok"] == true;
}

bool typeInto(AppProcess& app, const std::string& identifier, const std::string& text) {
  if (!tap(app, "identifier", identifier)) return false;
  auto answer = app.command(Json{{"command", "type"}, {"text", text}});
  return answer && (*answer)["ok"] == true;
}

bool quit(AppProcess& app) { return testing::quitAndExit(app); }

const Json kHome = {{"id", 1},
                    {"title", "Home"},
                    {"address", "1 High Street"},
                    {"zipcode", "YB1 2AB"},
                    {"latitude", "51.5"},
                    {"longitude", "-0.1"}};

// Three garlic breads from the first restaurant, as the menu leaves them on the device.
void storeBasket(const fs::path& folder) {
  platform::foundation::UserDefaults defaults(folder / "defaults.sqlite");
  defaults.set("cart_restaurant", Json{{"id", 1}, {"restaurant_name", "Trattoria Lumo"}});
  defaults.set("previous_cart", Json::array({Json{{"id", 1},
                                                  {"menu_price", 4.75},
                                                  {"total_price", 14.25},
                                                  {"menu_name", "Garlic Bread"},
                                                  {"quantity", 3},
                                                  {"menu_id", 1},
                                                  {"restaurant_id", 1}}}));
}

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The orders the card payments of a run were for, from the "order_id" of its payment-intent requests.
std::set<std::string> paidOrderIds(const fs::path& log) {
  std::set<std::string> ids;
  std::string previous, line;
  std::ifstream file(log);
  static const std::regex orderId(R"("order_id":(\d+))");
  while (std::getline(file, line)) {
    std::smatch found;
    if (line.find("cards/payment-intent/") != std::string::npos && line.rfind("Request:", 0) == 0 &&
        std::regex_search(previous, found, orderId))
      ids.insert(found[1]);
    previous = line;
  }
  return ids;
}

class CardsProgram : public ::testing::Test {
protected:
  void SetUp() override {
    auto first = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, "first.log");
    auto serviceUrl = first->awaitErrorLine("yumbora: embedded service on ");
    auto token = first->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(serviceUrl && token);
    testing::signInAsTheDemoDiner(folder.path, *serviceUrl, *token, kHome);
    ASSERT_TRUE(quit(*first));
  }

  // The program on the signed-in folder with a filled basket, at the checkout of a collection order.
  std::unique_ptr<AppProcess> startAtCheckout(const std::string& logName) {
    storeBasket(folder.path);
    auto app = testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, logName);
    EXPECT_TRUE(waitFor(*app, "identifier", "tabbar"));
    EXPECT_TRUE(tap(*app, "identifier", "tab.ic_tabbasket"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread"));
    EXPECT_TRUE(tap(*app, "identifier", "btnCollection")) << "collected: no delivery fee to agree on";
    EXPECT_TRUE(tap(*app, "identifier", "btnCheckout"));
    EXPECT_TRUE(waitFor(*app, "identifier", "btnPlaceOrder"));
    return app;
  }

  // Chooses a card payment with a card typed in at checkout.
  void payWithANewCard(AppProcess& app, const std::string& number) {
    ASSERT_TRUE(tap(app, "identifier", "btnPaymentMethod"));
    ASSERT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView"));
    ASSERT_TRUE(tap(app, "identifier", "paymentMethod.Credit/Debit Card"));
    ASSERT_TRUE(tap(app, "identifier", "paymentMethod.confirm"));
    ASSERT_TRUE(waitFor(app, "identifier", "cardSelection.card.8101")) << "the saved cards are listed";
    ASSERT_TRUE(tap(app, "identifier", "cardSelection.addNewCard"));
    ASSERT_TRUE(waitFor(app, "identifier", "AddNewCardBottomSheetView"));
    ASSERT_TRUE(waitFor(app, "identifier", "card.progress", true));
    ASSERT_TRUE(typeInto(app, "card.holder", "Ada Diner"));
    ASSERT_TRUE(typeInto(app, "card.number", number));
    ASSERT_TRUE(typeInto(app, "card.expiry", "1230"));
    ASSERT_TRUE(typeInto(app, "card.cvv", "737"));
    ASSERT_TRUE(tap(app, "identifier", "card.save"));
    ASSERT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView", true)) << "the sheets close";
    ASSERT_TRUE(waitFor(app, "text", "\u2022\u2022\u2022\u2022 " + number.substr(12)))
        << "the checkout shows the new card";
  }

  void chooseWalletPay(AppProcess& app) {
    ASSERT_TRUE(tap(app, "identifier", "btnPaymentMethod"));
    ASSERT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView"));
    ASSERT_TRUE(tap(app, "identifier", "paymentMethod.Apple Pay"));
    ASSERT_TRUE(tap(app, "identifier", "paymentMethod.confirm"));
    ASSERT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView", true));
  }

  TempFolder folder;
};

TEST_F(CardsProgram, CardsAndWalletPayFromAFilledBasket) {
  {
    SCOPED_TRACE("a new card, paid with the bank's check approved");
    auto app = startAtCheckout("new-card.log");
    ASSERT_NO_FATAL_FAILURE(payWithANewCard(*app, "4000002500003155"));
    ASSERT_TRUE(tap(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Approve")) << "the bank's check";
    ASSERT_TRUE(tap(*app, "identifier", "alert.Approve"));
    EXPECT_TRUE(waitFor(*app, "text", "Order Completed"));
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("a declined card");
    auto app = startAtCheckout("declined.log");
    ASSERT_NO_FATAL_FAILURE(payWithANewCard(*app, "4000000000000002"));
    for (int attempt = 0; attempt < 2; ++attempt) {
      ASSERT_TRUE(tap(*app, "identifier", "btnPlaceOrder"));
      ASSERT_TRUE(waitFor(*app, "text", "Your card has declined, please use another card or try again."));
      ASSERT_TRUE(tap(*app, "identifier", "alert.OK"));
      ASSERT_TRUE(waitFor(*app, "text", "Your card has declined, please use another card or try again.", true));
    }
    auto completed = app->command(Json{{"command", "find"}, {"text", "Order Completed"}});
    ASSERT_TRUE(completed);
    EXPECT_EQ((*completed)["found"], false) << "no order was completed";
    EXPECT_EQ(paidOrderIds(folder.path / "declined.log").size(), 1u) << "paying again takes up the same order";
    ASSERT_TRUE(tap(*app, "identifier", "btnBack"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread")) << "the basket is kept";
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("wallet pay approved");
    auto app = startAtCheckout("wallet-pay.log");
    ASSERT_NO_FATAL_FAILURE(chooseWalletPay(*app));
    ASSERT_TRUE(tap(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Pay")) << "the wallet's authorisation";
    ASSERT_TRUE(tap(*app, "identifier", "alert.Pay"));
    EXPECT_TRUE(waitFor(*app, "text", "Order Completed"));
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("wallet pay cancelled");
    auto app = startAtCheckout("wallet-cancel.log");
    ASSERT_NO_FATAL_FAILURE(chooseWalletPay(*app));
    ASSERT_TRUE(tap(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Cancel"));
    ASSERT_TRUE(tap(*app, "identifier", "alert.Cancel"));
    ASSERT_TRUE(waitFor(*app, "text", "Payment cancelled!!"));
    ASSERT_TRUE(tap(*app, "identifier", "alert.OK"));
    ASSERT_TRUE(tap(*app, "identifier", "btnBack"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread")) << "the basket is kept";
    ASSERT_TRUE(quit(*app));
  }

  std::string kept;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path))
    if (entry.is_regular_file()) kept += fileText(entry.path());
  // The CVC as a kept value would read: ":737" alone also matches any kept number that starts with 737.
  for (const char* secret :
       {"4000002500003155", "4000000000000002", "4000 0025 0000 3155", "\"737\"", "=737", "cvc\":737", "cvv\":737"})
    EXPECT_EQ(kept.find(secret), std::string::npos) << secret << " is kept somewhere";
}

}  // namespace cards_program_test
}  // namespace yumbora
