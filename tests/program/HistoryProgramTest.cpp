// The diner's past orders through the real program: a delivered order's receipt puts its lines back in the
// basket, a review from its card reaches the stand-in and the card stops offering one, and a pushed
// "delivered" notification opens that order's receipt.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace history_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace order_steps = testing::order_steps;

// The latest delivered order of the seed, not reviewed yet, and the order still waiting for the restaurant.
constexpr const char* kDeliveredOrder = "5045";
constexpr const char* kPendingOrder = "5046";
// The number Trattoria Lumo's till knows the demo diner by.
constexpr int kTrattoriaTillNumber = 4701;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-history-program-") {}
};

// The account tab's orders page, on its Completed tab, showing the delivered order's card.
void openCompletedOrders(AppProcess& app) {
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(app, "orders"));
  ASSERT_TRUE(waitFor(app, "identifier", "MyOrderView"));
  ASSERT_TRUE(waitFor(app, "identifier", "activeCard." + std::string(kPendingOrder)));
  ASSERT_TRUE(tap(app, "text", "Completed"));
  ASSERT_TRUE(waitFor(app, "identifier", "pastCard." + std::string(kDeliveredOrder)));
  ASSERT_TRUE(testing::settle(app));
}

TEST(HistoryProgram, AReceiptReordersAReviewSticksAndADeliveredPushOpensItsReceipt) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  auto url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  const std::string serviceUrl = *url;

  // The delivered order's receipt, and Reorder from it.
  ASSERT_NO_FATAL_FAILURE(openCompletedOrders(*app));
  ASSERT_NO_FATAL_FAILURE(order_steps::reorderFromTheReceipt(*app, kDeliveredOrder, "YB310315"));

  // A review from the card: four stars and a comment. Back from the menu, from the receipt under it, and from the
  // orders page under that.
  ASSERT_TRUE(tap(*app, "menu.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "RestaurantMenuView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "DineReceiptView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::backToTheAccountTab(*app, "MyOrderView"));
  ASSERT_NO_FATAL_FAILURE(openCompletedOrders(*app));
  ASSERT_NO_FATAL_FAILURE(order_steps::reviewFromTheCard(*app, kDeliveredOrder, 4, "Hot and on time"));

  // The restaurant's till marks the waiting order delivered; the diner opens the push.
  ASSERT_EQ(moveOrder(serviceUrl, kPendingOrder, "Delivered"), 200);
  ASSERT_TRUE(waitForNotification(*app));
  ASSERT_TRUE(openLatestNotification(*app));
  EXPECT_TRUE(waitFor(*app, "text", "Order No. YB310322"));

  // One restaurant's dine-in history: its bookings under way, then its past ones offering Rebook, each card
  // under the restaurant's name. No screen of the app opens the dine-in history (the account tab's "Orders" opens
  // the order history): it is reached by its page name, with the restaurant it is for.
  const Json restaurant{{"id", 1},
                        {"restaurant_name", "Trattoria Lumo"},
                        {"epos_customer", {{"id", kTrattoriaTillNumber}, {"name", "Demo Diner"}}},
                        {"promotions", Json::array({{{"image_url", serviceUrl + "/media/restaurant-1-cover.png"}}})}};
  ASSERT_TRUE(answeredOk(
      app->command(Json{{"command", "open-page"},
                        {"page", "myorder"},
                        {"payload", {{"orderhistryType", "dineorderhistroy"}, {"restuarantData", restaurant}}}})));
  ASSERT_TRUE(waitFor(*app, "text", "Dine In History"));
  EXPECT_TRUE(waitFor(*app, "identifier", "activeCard.dine.800"));
  EXPECT_TRUE(waitFor(*app, "text", "Trattoria Lumo"));
  ASSERT_TRUE(tap(*app, "text", "Completed"));
  EXPECT_TRUE(waitFor(*app, "identifier", "pastCard.rebook.dine.806"));
  EXPECT_TRUE(waitFor(*app, "text", "Trattoria Lumo"));
  ASSERT_TRUE(testing::quitAndExit(*app));

  auto reviews = order_steps::storedReviews(folder.path, 5045);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0]["rating"], 4);
  EXPECT_EQ(reviews[0]["message"], "Hot and on time");
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  auto basket = defaults.value("previous_cart");
  ASSERT_TRUE(basket && basket->is_array());
  EXPECT_EQ(basket->size(), 3u) << "the delivered order's three lines";
}

}  // namespace history_program_test
}  // namespace yumbora
