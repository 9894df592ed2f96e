// A placed order followed through the real program: the stand-in moves it on with pushes, and the tracking
// screen follows it to Delivered, also after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AppProcess.h"
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace tracking_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace order_steps = testing::order_steps;

// The demo diner's order that the seed holds as placed and not yet accepted.
constexpr const char* kOrderId = "5046";

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-tracking-program-") {}
};

bool quit(AppProcess& app) { return testing::quitAndExit(app); }

// Taps a control, once the screen has settled, that opens `opened`.
bool tapToOpen(AppProcess& app, const std::string& identifier, const std::string& opened) {
  return waitFor(app, "identifier", identifier) && testing::settle(app) && tap(app, identifier) &&
         waitFor(app, "identifier", opened);
}

// Where the diner lives: near the showcase restaurants of Yumbridge.
const Json kYumbridgeHome = {{"id", 1},
                             {"title", "Home"},
                             {"address", "Market Street"},
                             {"zipcode", "YB1 2AB"},
                             {"latitude", "53.8008"},
                             {"longitude", "-1.5491"}};

// The diner's orders as the stand-in keeps them, by id.
std::map<std::int64_t, Json> storedOrders(const fs::path& folder) { return storedRecords(folder, "order", 1); }

// The one order placed since `before`, or nothing.
std::optional<Json> placedSince(const fs::path& folder, const std::map<std::int64_t, Json>& before) {
  auto placed = storedSince(folder, "order", 1, before);
  if (placed.size() != 1) return std::nullopt;
  return placed.begin()->second;
}

// The last answer the program logged, to tell why a step failed.
std::string lastLoggedAnswer(const fs::path& log) {
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (line.rfind("Data: ", 0) == 0) last = line.substr(0, 600);
  return last;
}

// A fresh data folder whose next start is signed in as the demo diner at home in Yumbridge. A basket given
// is kept both on the device and at the service, as a basket filled earlier is.
void signInAtHome(const TempFolder& folder, const Json& basket = Json::array()) {
  auto app = startApp(folder.path, "first.log");
  ASSERT_TRUE(app->isRunning());
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  auto token = app->awaitErrorLine("FCM registration token: ");
  ASSERT_TRUE(token) << app->errorTail();
  testing::signInAsTheDemoDiner(folder.path, *serviceUrl, *token, kYumbridgeHome);
  if (!basket.empty())
    ASSERT_EQ(postToStandIn(*serviceUrl, "/test-mode/cart", {{"customer_id", "1"}, {"lines", basket.dump()}}), 200);
  ASSERT_TRUE(quit(*app));
  if (basket.empty()) return;
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  defaults.set("cart_restaurant", Json{{"id", 9001}, {"restaurant_name", "Masala Junction"}});
  defaults.set("previous_cart", basket);
}

// Three onion bhajis and a chicken pakora with BBQ sauce (its one variant and an add-on, through the add-ons
// sheet) of the showcase restaurant in the basket, through its menu: 16.85, below the Friday offer's 20.
void fillTheBasketFromTheMenu(AppProcess& app) {
  ASSERT_TRUE(waitFor(app, "identifier", "restaurant.card.9001"));
  ASSERT_TRUE(tapToOpen(app, "restaurant.card.9001", "menuItem.add.90001"));
  // Rows are tapped clear of the menu's top bar and its dock.
  ASSERT_TRUE(testing::revealInScroll(app, "menuItem.add.90001", "menu.name"));
  ASSERT_TRUE(tap(app, "menuItem.add.90001"));
  ASSERT_TRUE(waitFor(app, "identifier", "menu.basket"));
  for (const char* count : {"2", "\u00a3 11.85"}) {
    ASSERT_TRUE(tap(app, "menuItem.plus.90001"));
    ASSERT_TRUE(waitFor(app, "text", count));
  }
  ASSERT_TRUE(testing::revealInScroll(app, "menuItem.add.90003", "menu.name"));
  ASSERT_TRUE(tapToOpen(app, "menuItem.add.90003", "addons.add"));
  ASSERT_TRUE(waitGone(app, "identifier", "addons.loading"));
  ASSERT_TRUE(tap(app, "addons.choice.900001"));
  ASSERT_TRUE(waitFor(app, "text", "\u00a35.00")) << "the sheet's price with the sauce";
  ASSERT_TRUE(tap(app, "addons.add"));
  ASSERT_TRUE(waitGone(app, "identifier", "AddonsSheetView"));
  ASSERT_TRUE(waitFor(app, "text", "\u00a3 16.85"));
}

// The basket's page and the checkout, paying with the method of the sheet's row `method`; the checkout shows
// `total` before any tip.
void checkOutWith(AppProcess& app, const std::string& method, const std::string& total) {
  ASSERT_TRUE(waitFor(app, "identifier", "btnCheckout"));
  ASSERT_TRUE(waitFor(app, "text", "Onion Bhaji"));
  ASSERT_TRUE(tapToOpen(app, "btnCheckout", "btnPlaceOrder"));
  // The lines, the service fee, the delivery fee the address book quotes, and two surcharges.
  ASSERT_TRUE(waitFor(app, "text", total));
  ASSERT_TRUE(tapToOpen(app, "btnPaymentMethod", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(tap(app, "paymentMethod." + method));
  ASSERT_TRUE(tap(app, "paymentMethod.confirm"));
  ASSERT_TRUE(waitGone(app, "identifier", "PaymentMethodBottomSheetView"));
}

const Json kHome = testing::demoDinerHomeAddress("51.5", "-0.1");

TEST(TrackingProgram, ThePlacedOrderIsFollowedToDeliveredAndReopensWithItsCurrentStatusAfterARestart) {
  TempFolder folder;
  { ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, kHome)); }
  {
    auto app = startApp(folder.path, "second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    auto serviceUrl = serviceUrlOf(*app);
    ASSERT_TRUE(serviceUrl);

    ASSERT_EQ(moveOrder(*serviceUrl, kOrderId, "Pending"), 200);
    ASSERT_TRUE(waitForNotification(*app));
    ASSERT_TRUE(openLatestNotification(*app));
    ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
    EXPECT_TRUE(waitFor(*app, "text", "Waiting for restaurant to accept order"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.0.reached"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.1.unreached"));

    order_steps::followToDelivered(*app, *serviceUrl, kOrderId);
    ASSERT_TRUE(quit(*app));
  }
  {
    // A push tapped after the restart that still names an earlier status: the screen shows the order as the
    // service has it now.
    auto app = startApp(folder.path, "third.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_TRUE(tapPush(*app, {{"order_id", kOrderId}, {"type", "order"}, {"order_status", "Accepted"}}));
    ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
    EXPECT_TRUE(waitFor(*app, "text", "Enjoy your food!"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.statusCard.AppGreenColor"));
    EXPECT_TRUE(waitFor(*app, "identifier", "tracking.step.3.reached"));
    ASSERT_TRUE(quit(*app));
  }
}

TEST(TrackingProgram, ACashOrderFromTheMenuIsStoredAsShownAndFollowedToDelivered) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInAtHome(folder));
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  const auto before = storedOrders(folder.path);

  ASSERT_NO_FATAL_FAILURE(fillTheBasketFromTheMenu(*app));
  ASSERT_TRUE(tapToOpen(*app, "menu.basket", "tblCart"));
  ASSERT_NO_FATAL_FAILURE(checkOutWith(*app, "Cash", "\u00a3 20.85"));
  // The £1 tip.
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "tip1"));
  ASSERT_TRUE(waitFor(*app, "text", "\u00a3 21.85"));
  ASSERT_TRUE(tap(*app, "btnPlaceOrder"));
  ASSERT_TRUE(waitFor(*app, "text", "Order Completed")) << lastLoggedAnswer(folder.path / "second.log");

  auto placed = placedSince(folder.path, before);
  ASSERT_TRUE(placed) << "one new order at the service";
  EXPECT_EQ((*placed)["restaurant_id"], 9001);
  EXPECT_EQ((*placed)["payment_method"], "cod");
  EXPECT_EQ((*placed)["status"], "Pending");
  EXPECT_DOUBLE_EQ((*placed)["driver_tip"].get<double>(), 1.0);
  EXPECT_NEAR((*placed)["order_grand_total"].get<double>(), 21.85, 0.001);
  const auto& lines = (*placed)["cart_view"];
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["menu_name"], "Onion Bhaji");
  EXPECT_EQ(lines[0]["quantity"], 3);
  EXPECT_EQ(lines[1]["menu_name"], "Chicken Pakora");
  EXPECT_EQ(lines[1]["varaint"], "") << "the pakora comes in one size: no variant to name";
  EXPECT_NE(lines[1]["subaddons_name"].get<std::string>().find("BBQ"), std::string::npos) << lines[1].dump();
  EXPECT_NEAR(lines[1]["total_price"].get<double>(), 5.0, 0.001);

  ASSERT_TRUE(tapToOpen(*app, "btnTrackOrder", "OrderTrakingView"));
  EXPECT_TRUE(waitFor(*app, "text", "Waiting for restaurant to accept order"));
  EXPECT_TRUE(waitFor(*app, "text", "Order No: " + (*placed)["order_number"].get<std::string>()));
  EXPECT_TRUE(waitFor(*app, "text", "\u00a321.85")) << "the amount the checkout showed";
  EXPECT_TRUE(waitFor(*app, "text", "4 Items"));
  ASSERT_TRUE(tapToOpen(*app, "tracking.toggleItems", "tracking.details"));
  for (const std::string& shown : {std::string("Chicken Pakora"), lines[1]["subaddons_name"].get<std::string>(),
                                   std::string("\u00a35.00"), std::string("Cash Payment Unpaid")})
    EXPECT_TRUE(waitFor(*app, "text", shown)) << shown;
  order_steps::followToDelivered(*app, *serviceUrl, std::to_string((*placed)["id"].get<std::int64_t>()));
  ASSERT_TRUE(quit(*app));
}

TEST(TrackingProgram, AWalletPayOrderFromAStoredBasketIsAuthorisedOnItsSheetAndTracked) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInAtHome(folder, Json::array({Json{{"id", 1},
                                                                 {"menu_price", 3.95},
                                                                 {"total_price", 15.8},
                                                                 {"menu_name", "Onion Bhaji"},
                                                                 {"quantity", 4},
                                                                 {"menu_id", 90001},
                                                                 {"restaurant_id", 9001}}})));
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  const auto before = storedOrders(folder.path);
  ASSERT_TRUE(tapToOpen(*app, "tab.ic_tabbasket", "btnCheckout"));
  ASSERT_NO_FATAL_FAILURE(checkOutWith(*app, "Apple Pay", "\u00a3 19.80"));
  ASSERT_TRUE(tap(*app, "btnPlaceOrder"));
  // The wallet's own sheet asks the diner to authorise the amount.
  ASSERT_TRUE(waitFor(*app, "text", "Wallet pay"));
  EXPECT_TRUE(waitFor(*app, "text", "Yumbora  \u00a319.80"));
  ASSERT_TRUE(tapText(*app, "Pay"));
  ASSERT_TRUE(waitFor(*app, "text", "Order Completed"));

  auto placed = placedSince(folder.path, before);
  ASSERT_TRUE(placed);
  EXPECT_EQ((*placed)["payment_method"], "Apple Pay");
  EXPECT_EQ((*placed)["payment_status"], "P") << "paid through its intent before the order counts as completed";
  EXPECT_NEAR((*placed)["order_grand_total"].get<double>(), 19.80, 0.001);
  ASSERT_TRUE(tapToOpen(*app, "btnTrackOrder", "OrderTrakingView"));
  EXPECT_TRUE(waitFor(*app, "text", "Waiting for restaurant to accept order"));
  EXPECT_TRUE(waitFor(*app, "text", "\u00a319.80"));
  ASSERT_TRUE(quit(*app));
}

TEST(TrackingProgram, KillingTheAppDuringCheckoutKeepsTheBasket) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInAtHome(folder));
  {
    auto app = startApp(folder.path, "second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_NO_FATAL_FAILURE(fillTheBasketFromTheMenu(*app));
    ASSERT_TRUE(tapToOpen(*app, "menu.basket", "btnCheckout"));
    ASSERT_TRUE(tapToOpen(*app, "btnCheckout", "btnPlaceOrder"));
    app->kill();
  }
  auto app = startApp(folder.path, "third.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  EXPECT_TRUE(waitFor(*app, "identifier", "tabbar.badge")) << "the kept basket counts on the tab";
  ASSERT_TRUE(tap(*app, "tab.ic_tabbasket"));
  EXPECT_TRUE(waitFor(*app, "text", "Onion Bhaji"));
  EXPECT_TRUE(waitFor(*app, "text", "Chicken Pakora"));
  EXPECT_TRUE(waitFor(*app, "text", "Masala Junction"));
  ASSERT_TRUE(quit(*app));
}

}  // namespace tracking_program_test
}  // namespace yumbora
