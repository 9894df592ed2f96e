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
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace cards_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-cards-program-") {}
};

bool quit(AppProcess& app) { return testing::quitAndExit(app); }

const Json kHome = testing::demoDinerHomeAddress("51.5", "-0.1");

// Reads the whole file as bytes, so zero bytes in a stored database or picture do not cut the text
// short. A file that cannot be opened gives an empty string.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The orders the card payments of a run were for, from the "order_id" of its payment-intent requests.
std::set<std::string> paidOrderIds(const fs::path& log) {
  // A set, so repeated requests for one order count once. A log that cannot be opened leaves it
  // empty.
  std::set<std::string> ids;
  std::string previous, line;
  std::ifstream file(log);
  static const std::regex orderId(R"("order_id":(\d+))");
  while (std::getline(file, line)) {
    std::smatch found;
    // The id comes from the line just before the request: a line holding "order_id":51, then one
    // that starts with "Request:" and names cards/payment-intent/, adds "51". An id further back
    // is not used, as `previous` moves on with each line read.
    if (line.find("cards/payment-intent/") != std::string::npos && line.rfind("Request:", 0) == 0 &&
        std::regex_search(previous, found, orderId))
      ids.insert(found[1]);
    previous = line;
  }
  return ids;
}

// Signs in once per test on a folder of its own, on which the test may then start the program
// several times. A fatal failure in a helper returns only from that helper, so calls are wrapped
// in ASSERT_NO_FATAL_FAILURE to stop the caller too.
class CardsProgram : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, kHome)); }

  // The program on the signed-in folder with a filled basket, at the checkout of a collection order.
  std::unique_ptr<AppProcess> startAtCheckout(const std::string& logName) {
    // Stored before the program starts, and anew for each start, so a scenario has its basket
    // whatever the one before did with it.
    testing::storeGarlicBreadBasket(folder.path);
    auto app = startApp(folder.path, logName);
    // EXPECT here and below, because GoogleTest's ASSERT macros return without a value and this
    // function returns the process. A failed step is recorded and the caller still gets the
    // pointer.
    EXPECT_TRUE(waitFor(*app, "identifier", "tabbar"));
    EXPECT_TRUE(tapAnswered(*app, "identifier", "tab.ic_tabbasket"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread"));
    EXPECT_TRUE(tapAnswered(*app, "identifier", "btnCollection")) << "collected: no delivery fee to agree on";
    EXPECT_TRUE(tapAnswered(*app, "identifier", "btnCheckout"));
    EXPECT_TRUE(waitFor(*app, "identifier", "btnPlaceOrder"));
    return app;
  }

  // Chooses a card payment with a card typed in at checkout.
  void payWithANewCard(AppProcess& app, const std::string& number) {
    ASSERT_NO_FATAL_FAILURE(testing::order_steps::choosePaymentMethod(app, "Credit/Debit Card"));
    ASSERT_TRUE(waitFor(app, "identifier", "cardSelection.card.8101")) << "the saved cards are listed";
    ASSERT_TRUE(tapAnswered(app, "identifier", "cardSelection.addNewCard"));
    ASSERT_TRUE(waitFor(app, "identifier", "AddNewCardBottomSheetView"));
    ASSERT_TRUE(waitGone(app, "identifier", "card.progress"));
    ASSERT_TRUE(typeInto(app, "card.holder", "Ada Diner"));
    ASSERT_TRUE(typeInto(app, "card.number", number));
    ASSERT_TRUE(typeInto(app, "card.expiry", "1230"));
    ASSERT_TRUE(typeInto(app, "card.cvv", "737"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "card.save"));
    ASSERT_TRUE(waitGone(app, "identifier", "PaymentMethodBottomSheetView")) << "the sheets close";
    // The last four digits of an unspaced 16-digit number: "4000002500003155" gives "3155", shown
    // after four bullets. A number shorter than 12 characters would make substr throw.
    ASSERT_TRUE(waitFor(app, "text", "\u2022\u2022\u2022\u2022 " + number.substr(12)))
        << "the checkout shows the new card";
  }

  void chooseWalletPay(AppProcess& app) {
    ASSERT_NO_FATAL_FAILURE(testing::order_steps::choosePaymentMethod(app, "Apple Pay"));
    ASSERT_TRUE(waitGone(app, "identifier", "PaymentMethodBottomSheetView"));
  }

  TempFolder folder;
};

// Four runs share one folder, each in its own block so that its process is gone before the next
// starts. Their logs and stored values gather there for the search at the end. The trace in each
// block names the scenario in a failure message.
TEST_F(CardsProgram, CardsAndWalletPayFromAFilledBasket) {
  {
    SCOPED_TRACE("a new card, paid with the bank's check approved");
    auto app = startAtCheckout("new-card.log");
    ASSERT_NO_FATAL_FAILURE(payWithANewCard(*app, "4000002500003155"));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Approve")) << "the bank's check";
    ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.Approve"));
    EXPECT_TRUE(waitFor(*app, "text", "Order Completed"));
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("a declined card");
    auto app = startAtCheckout("declined.log");
    ASSERT_NO_FATAL_FAILURE(payWithANewCard(*app, "4000000000000002"));
    for (int attempt = 0; attempt < 2; ++attempt) {
      ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPlaceOrder"));
      ASSERT_TRUE(waitFor(*app, "text", "Your card has declined, please use another card or try again."));
      ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.OK"));
      // Without this wait the second attempt could find the first attempt's message still on the
      // screen and pass on it.
      ASSERT_TRUE(waitGone(*app, "text", "Your card has declined, please use another card or try again."));
    }
    auto completed = app->command(Json{{"command", "find"}, {"text", "Order Completed"}});
    ASSERT_TRUE(completed);
    EXPECT_EQ((*completed)["found"], false) << "no order was completed";
    // The set holds distinct ids, so two attempts on one order give 1; a new order for the second
    // attempt would give 2, and a log with no matching request 0.
    EXPECT_EQ(paidOrderIds(folder.path / "declined.log").size(), 1u) << "paying again takes up the same order";
    ASSERT_TRUE(tapAnswered(*app, "identifier", "btnBack"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread")) << "the basket is kept";
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("wallet pay approved");
    auto app = startAtCheckout("wallet-pay.log");
    ASSERT_NO_FATAL_FAILURE(chooseWalletPay(*app));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Pay")) << "the wallet's authorisation";
    ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.Pay"));
    EXPECT_TRUE(waitFor(*app, "text", "Order Completed"));
    ASSERT_TRUE(quit(*app));
  }
  {
    SCOPED_TRACE("wallet pay cancelled");
    auto app = startAtCheckout("wallet-cancel.log");
    ASSERT_NO_FATAL_FAILURE(chooseWalletPay(*app));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPlaceOrder"));
    ASSERT_TRUE(waitFor(*app, "identifier", "alert.Cancel"));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.Cancel"));
    ASSERT_TRUE(waitFor(*app, "text", "Payment cancelled!!"));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.OK"));
    ASSERT_TRUE(tapAnswered(*app, "identifier", "btnBack"));
    EXPECT_TRUE(waitFor(*app, "text", "Garlic Bread")) << "the basket is kept";
    ASSERT_TRUE(quit(*app));
  }

  // Reached only when each quit succeeded, since a failed ASSERT leaves the test earlier, so the
  // files are read after the last process has ended. Files in nested folders count too, and
  // joining them all lets one search per secret cover everything.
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
