// The order picker against the stand-in service on loopback, and its search and payment rules.
#include <gtest/gtest.h>

#include "chat/ChatRestaurantViewController.h"
#include "chat/SelectOrderView.h"
#include "platform/ui/views/Text.h"
#include "service/TestScript.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace select_order_view_test {

using platform::foundation::Json;
using platform::ui::AnyView;
using platform::ui::Binding;

// The number is built from the id, so order 4 is "YB4"; the search test uses that to show that
// order numbers are not searched.
OrderModel pickerOrder(std::int64_t id, std::string restaurant) {
  OrderModel order;
  order.id = id;
  order.orderNo = "YB" + std::to_string(id);
  order.restaurant.restaurantName = std::move(restaurant);
  return order;
}

// Checks the matches and their order. Query and name are reduced in the same way before they are
// compared, so either spelling of a name finds both restaurants that differ by a space.
TEST(SelectOrderRulesTest, TheSearchLooksAtRestaurantNamesWithoutSpacesCaseOrAccents) {
  const std::vector<OrderModel> orders{pickerOrder(1, "PizzaHut"), pickerOrder(2, "Pizza Hut"),
                                       pickerOrder(3, "Café Lumière"), pickerOrder(4, "Noodle Yard")};
  struct Case {
    const char* query;
    std::vector<std::int64_t> ids;
  };
  // "pizza hut" and the name "Pizza Hut" both become "pizzahut", which also matches "PizzaHut".
  // Three spaces become an empty query, which keeps the whole list. "ard" is found inside
  // "noodleyard", so a match need not start the name, while a tab stays in the query and matches
  // nothing.
  const std::vector<Case> cases{
      {"", {1, 2, 3, 4}}, {"   ", {1, 2, 3, 4}}, {"pizza hut", {1, 2}}, {"pizzahut", {1, 2}}, {"CAFE", {3}},
      {"lumiere", {3}},   {"YB4", {}},           {"ard", {4}},          {"noodle\tyard", {}},  // only spaces are
                                                                                               // dropped
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> ids;
    for (const auto& order : searchedOrders(orders, c.query)) ids.push_back(order.id);
    EXPECT_EQ(ids, c.ids) << '"' << c.query << '"';
  }
}

// The chat about a chosen order is with the order's own restaurant, whatever its nested restaurant record says.
TEST(SelectOrderRulesTest, TheChatAboutAnOrderIsWithTheOrdersRestaurant) {
  struct Case {
    std::int64_t restaurantId;
    std::int64_t nestedId;
    const char* chatWith;
  };
  // With 21 on the order and 13 nested, the chat is with "21". An order whose own id is 0 gives
  // "0" and does not fall back to the nested 13.
  const std::vector<Case> cases{{13, 13, "13"}, {21, 0, "21"}, {21, 13, "21"}, {0, 13, "0"}};
  for (const auto& c : cases) {
    auto order = pickerOrder(5046, "Spice Route");
    order.restaurantId = c.restaurantId;
    order.restaurant.id = c.nestedId;
    order.restaurant.logo = "https://img.test/logo.png";
    const auto chat = orderChatPage(order);
    EXPECT_EQ(chat.restaurantId, c.chatWith) << c.restaurantId << "/" << c.nestedId;
    EXPECT_EQ(chat.orderId, 5046);
    EXPECT_EQ(chat.restaurantLogo, "https://img.test/logo.png");
    // Stops the test here if the page carries no order, since the next line reads through it.
    ASSERT_TRUE(chat.orderDetails);
    EXPECT_EQ(chat.orderDetails->id, 5046);
  }
}

// Cash is recognised in capitals or mixed case, and it wins over a card number that is also
// present. Methods that are neither cash nor credit, the empty one included, fall through to the
// card line.
TEST(SelectOrderRulesTest, ThePaymentLineNamesCashCreditOrTheCard) {
  struct Case {
    const char* method;
    const char* card;
    const char* label;
  };
  // The escapes are four bullets, followed by a space and the card's digits. With no card number
  // the bullets and the space remain. A number that arrives as "**** **** **** 4242" gives the
  // same label as a plain "4242", so its own mask must not appear after the bullets.
  const std::vector<Case> cases{
      {"COD", "4242", "Cash Payment"},
      {"Cod", "", "Cash Payment"},
      {"WALLET", "4242", "Yumbora Credit"},
      {"stripe", "4242", "\u2022\u2022\u2022\u2022 4242"},
      {"", "", "\u2022\u2022\u2022\u2022 "},
      {"paypal", "1881", "\u2022\u2022\u2022\u2022 1881"},
      // The service answers a saved card masked: its digits are shown once.
      {"stripe", "**** **** **** 4242", "\u2022\u2022\u2022\u2022 4242"},
  };
  for (const auto& c : cases) {
    OrderModel order;
    order.paymentMethod = c.method;
    order.cardDetails.cardNumber = c.card;
    EXPECT_EQ(selectOrderPaymentLabel(order), c.label) << c.method;
  }
}

// Signs the diner in before each test. A failed ASSERT in the base SetUp returns from that
// function alone, so the check after it keeps signIn() from running on a half-built fixture.
struct SelectOrderViewTest : ScreenTest {
  SelectOrderViewTest() : ScreenTest("yumbora-select-order") {}
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    signIn();
  }
};

// From the chat list: the picker loads the diner's orders, "Select" waits for a choice, and the chosen order's
// chat opens with the order's id.
TEST_F(SelectOrderViewTest, SelectWaitsForAChoiceAndOpensThatOrdersChat) {
  show(AnyView(ChatRestaurantViewController()));
  ASSERT_TRUE(waitFor("chatList.selectOrder"));
  ASSERT_TRUE(host->tapIdentifier("chatList.selectOrder"));
  // Rows are numbered from 0, so this waits for the second order, which also shows that the list
  // has loaded.
  ASSERT_TRUE(waitFor("selectOrder.row.1"));
  EXPECT_TRUE(showsText("Select Order"));
  EXPECT_TRUE(showsText("Recent Orders"));
  EXPECT_FALSE(shows("selectOrder.loading")) << "the answer took the veil away";

  // Whether this tap lands is not asserted. What counts is that the picker stays up and no page is
  // pushed.
  host->tapIdentifier("selectOrder.select");
  settle();
  EXPECT_TRUE(shows("SelectOrderView")) << "nothing chosen yet";
  EXPECT_TRUE(coordinator->path.get().empty());

  ASSERT_TRUE(host->tapIdentifier("selectOrder.row.1"));
  settle();
  ASSERT_TRUE(host->tapIdentifier("selectOrder.select"));
  settle();
  EXPECT_FALSE(shows("SelectOrderView"));
  // The size is asserted before front(), which must not be called on an empty path; the page's
  // type is then checked before its fields are read.
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  const auto* chat = coordinator->path.get().front().as<page::ChatView>();
  ASSERT_TRUE(chat);
  EXPECT_GT(chat->orderId, 5000) << "the order's id, not its number";
  ASSERT_TRUE(chat->orderDetails);
  EXPECT_EQ(chat->orderDetails->id, chat->orderId);
  // The page holds the restaurant's id as text and the order holds it as a number, hence the
  // conversion.
  EXPECT_EQ(chat->restaurantId, std::to_string(chat->orderDetails->restaurantId));
}

// Holds the orders answer back to look at the screen mid-load, lets it through, and then closes
// the picker without a choice.
TEST_F(SelectOrderViewTest, TheVeilCoversTheListWhileItLoadsAndClosingTellsNobody) {
  standin::ScriptedAnswer answer;
  answer.body = Json{{"id", "1"},
                     {"data", Json::array({{{"id", 5046},
                                            {"order_number", "YB310322"},
                                            {"order_grand_total", 12.5},
                                            {"payment_method", "cod"},
                                            {"delivery_date", "2026-12-16"},
                                            {"restaurant", {{"restaurant_name", "Spice Route"}}}}})}}
                    .dump();
  // The answer waits until the veil has been seen over the list.
  service->testScript().set("orders/", answer);
  // The hold is in place before the view is shown. Set later, the answer could arrive first and
  // the veil would be gone before it was looked for.
  service->testScript().hold("orders/");
  int told = 0;
  show(AnyView(SelectOrderView(orderSelectToChat([&told](const OrderModel&) { ++told; }))));
  host->settle();
  EXPECT_TRUE(shows("selectOrder.loading"));
  service->testScript().release("orders/");
  ASSERT_TRUE(waitForText("Spice Route"));
  EXPECT_FALSE(shows("selectOrder.loading"));
  // The amount 12.5 appears as a pound sign and "12.50", the lower-case "cod" as "Cash Payment",
  // and the order number behind the word "Order".
  for (const char* text : {"\u00a312.50", "Order YB310322", "Cash Payment", "2026-12-16"})
    EXPECT_TRUE(showsText(text)) << text;
  ASSERT_TRUE(host->tapIdentifier("selectOrder.close"));
  settle();
  EXPECT_EQ(told, 0);
}

// The orders come through the settings view model: a refusal raises its alert with the service's text, over the
// heading alone, kept at the leading edge as it is above rows.
TEST_F(SelectOrderViewTest, ARefusedOrdersAnswerRaisesTheAlert) {
  script("orders/", 500, R"({"message":"Orders are resting"})");
  show(AnyView(SelectOrderView(orderSelectToChat([](const OrderModel&) {}))));
  ASSERT_TRUE(waitForText("Orders are resting"));
  EXPECT_FALSE(shows("selectOrder.row.0"));
  EXPECT_FALSE(shows("selectOrder.loading"));
  const auto* heading = host->findText("Recent Orders");
  const auto* intro = host->findText("Select the recent order you wish to raise an issue about");
  ASSERT_TRUE(heading && intro);
  // Comparing the two left edges checks the alignment without fixing the page's margin as a
  // number.
  EXPECT_DOUBLE_EQ(heading->frame().minX(), intro->frame().minX());
}

// "Select" hands the chosen order on while the picker is still presented, then closes it.
TEST_F(SelectOrderViewTest, TheChosenOrderIsHandedOnBeforeThePickerCloses) {
  bool presented = true;
  std::vector<bool> presentedWhenTold;
  // The sheet reads and writes the local flag, which starts true so the picker is up from the
  // first showing. Closing the picker sets it to false.
  Binding<bool> sheet([&presented] { return presented; }, [&presented](bool value) { presented = value; });
  show(AnyView(platform::ui::Text("Chats")).sheet(sheet, [&] {
    return AnyView(
        SelectOrderView(orderSelectToChat([&](const OrderModel&) { presentedWhenTold.push_back(presented); })));
  }));
  ASSERT_TRUE(waitFor("selectOrder.row.0"));
  ASSERT_TRUE(host->tapIdentifier("selectOrder.row.0"));
  settle();
  ASSERT_TRUE(host->tapIdentifier("selectOrder.select"));
  settle();
  // The callback stores the flag as it stood when called. One true entry means that it was called
  // once and before the close; had the picker closed first, the entry would be false.
  EXPECT_EQ(presentedWhenTold, std::vector<bool>{true});
  EXPECT_FALSE(presented) << "then the picker closes";
  EXPECT_FALSE(shows("SelectOrderView"));
}

}  // namespace select_order_view_test
}  // namespace yumbora::testing
