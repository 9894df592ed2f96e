// A returning diner from sign-in to the receipt, through the real program: the sign-in screen, my orders, Reorder
// from a delivered order's receipt, the basket for collection at a chosen time slot, the wallet's credit looked
// at, cash at checkout, tracking the new order, and a "delivered" push that opens the order's receipt. Each step
// is checked on screen and in what the stand-in keeps.
#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace returning_diner_flow_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
namespace order_steps = testing::order_steps;

// A delivered order of the demo diner from a restaurant that also takes collection orders: one pak choi in garlic from
// Noodle Yard (restaurant 14). The latest, 5045, is from a restaurant without collection.
constexpr std::int64_t kDeliveredOrder = 5044;

TEST(ReturningDinerFlowProgram, SignsInReordersForCollectionAtASlotPaysCashAndTheDeliveredPushOpensTheReceipt) {
  testing::ProgramFolder folder("yumbora-returning-diner-flow-");
  {
    // A diner who has been here before: past onboarding, with a delivery address, and signed out.
    auto first = startApp(folder.path, "first.log");
    ASSERT_TRUE(serviceUrlOf(*first));
    ASSERT_TRUE(testing::quitAndExit(*first));
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    defaults.set("is_welecome", true);
    defaults.set("is_locationManage", true);
    defaults.set("selected_address", testing::demoDinerHomeAddress());
  }
  // Collection times are on offer whatever the hour the test runs at.
  ASSERT_NO_FATAL_FAILURE(keepOpenUntilMidnight(folder.path, 14));
  const auto ordersBefore = storedRecords(folder.path, "order", 1);

  auto app = startApp(folder.path, "flow.log");
  auto url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  const std::string serviceUrl = *url;

  // Sign-in on its screen.
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::signInOnTheScreen(*app));

  // My orders, from the account tab: the delivered order's receipt, and Reorder from it.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(*app, "orders"));
  ASSERT_TRUE(waitFor(*app, "identifier", "MyOrderView"));
  ASSERT_TRUE(tapText(*app, "Completed"));
  ASSERT_TRUE(waitFor(*app, "identifier", "pastCard." + std::to_string(kDeliveredOrder)));
  ASSERT_NO_FATAL_FAILURE(order_steps::reorderFromTheReceipt(*app, std::to_string(kDeliveredOrder), "YB310308"));

  // The basket for collection at the second slot offered.
  // Opened by Reorder, the menu's basket bar closes the menu and returns to the screen that opened it; the basket
  // is then the basket tab's.
  ASSERT_TRUE(tap(*app, "menu.basket"));
  ASSERT_TRUE(waitGone(*app, "identifier", "RestaurantMenuView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "DineReceiptView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "DineReceiptView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "MyOrderView"));
  ASSERT_TRUE(tap(*app, "tab.ic_tabbasket")) << screenDump(*app);
  ASSERT_TRUE(waitFor(*app, "identifier", "btnCheckout"));
  ASSERT_TRUE(waitFor(*app, "text", "Pak Choi in Garlic"));
  ASSERT_TRUE(tap(*app, "btnCollection"));
  ASSERT_TRUE(tap(*app, "btnDeliveryTime")) << screenDump(*app);
  ASSERT_TRUE(waitFor(*app, "identifier", "TimeSlotView"));
  ASSERT_TRUE(tap(*app, "timeSlot.1")) << screenDump(*app);
  ASSERT_TRUE(waitGone(*app, "identifier", "TimeSlotView"));

  // Checkout in cash.
  ASSERT_TRUE(tap(*app, "btnCheckout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "btnPlaceOrder"));
  ASSERT_TRUE(tap(*app, "btnPaymentMethod"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(tap(*app, "paymentMethod.Cash"));
  ASSERT_TRUE(tap(*app, "paymentMethod.confirm"));
  ASSERT_TRUE(waitGone(*app, "identifier", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(tap(*app, "btnPlaceOrder"));
  ASSERT_TRUE(waitFor(*app, "text", "Order Completed"));

  auto placed = storedSince(folder.path, "order", 1, ordersBefore);
  ASSERT_EQ(placed.size(), 1u) << "one new order at the stand-in";
  const auto [orderId, order] = *placed.begin();
  EXPECT_EQ(order["restaurant_id"], 14);
  EXPECT_EQ(order["order_type"], "pickup");
  EXPECT_EQ(order["payment_method"], "cod");
  EXPECT_EQ(order["address"], "") << "a collection has no address";
  EXPECT_FALSE(order.value("delivery_time", "").empty()) << "the chosen slot: " << order.dump();
  ASSERT_EQ(order["cart_view"].size(), 1u) << "the delivered order's line";
  EXPECT_EQ(order["cart_view"][0]["menu_name"], "Pak Choi in Garlic");

  // Tracking the new order; the restaurant's "delivered" push opens its receipt.
  ASSERT_TRUE(tap(*app, "btnTrackOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
  EXPECT_TRUE(waitFor(*app, "text", "Order No: " + order["order_number"].get<std::string>()));
  ASSERT_EQ(moveOrder(serviceUrl, std::to_string(orderId), "Accepted"), 200);
  ASSERT_TRUE(waitFor(*app, "identifier", "tracking.step.1.reached"));
  ASSERT_EQ(moveOrder(serviceUrl, std::to_string(orderId), "Delivered"), 200);
  // A collection's last step, the third, is the order collected.
  ASSERT_TRUE(waitFor(*app, "identifier", "tracking.step.2.reached"));
  ASSERT_TRUE(waitForNotificationSaying(*app, "is Delivered."));
  ASSERT_TRUE(openLatestNotification(*app));
  ASSERT_TRUE(waitFor(*app, "identifier", "DineReceiptView"));
  EXPECT_TRUE(waitFor(*app, "text", "Order No. " + order["order_number"].get<std::string>()));

  // The wallet's credit is the diner's own, untouched by a cash order: back from the receipt, the account tab's
  // credit.
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "DineReceiptView"));
  ASSERT_NO_FATAL_FAILURE(order_steps::backFromTracking(*app));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "identifier", "account.credit")) << screenDump(*app);
  ASSERT_TRUE(tap(*app, "account.credit"));
  ASSERT_TRUE(waitFor(*app, "text", "Credit History"));
  EXPECT_TRUE(waitFor(*app, "text", "\u00a315.00"));
  ASSERT_TRUE(testing::quitAndExit(*app));

  EXPECT_EQ(storedRecords(folder.path, "order", 1).at(orderId)["status"], "Delivered");
  auto diner = storedCustomer(folder.path, 1);
  ASSERT_TRUE(diner);
  EXPECT_DOUBLE_EQ(diner->value("wallet_amount", 0.0), 15.0);
}

}  // namespace returning_diner_flow_program_test
}  // namespace yumbora
