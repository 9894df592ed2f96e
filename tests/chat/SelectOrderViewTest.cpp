// The order picker against the stand-in service on loopback, and its search and payment rules.
#include <gtest/gtest.h>

#include "ScriptedChatTransport.h"
#include "chat/ChatRestaurantViewController.h"
#include "chat/SelectOrderView.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {
namespace select_order_view_test {

using platform::foundation::Json;
using platform::ui::AnyView;

OrderModel pickerOrder(std::int64_t id, std::string restaurant) {
  OrderModel order;
  order.id = id;
  order.orderNo = "YB" + std::to_string(id);
  order.restaurant.restaurantName = std::move(restaurant);
  return order;
}

TEST(SelectOrderRulesTest, TheSearchLooksAtRestaurantNamesWithoutSpacesCaseOrAccents) {
  RecentOrdersModel model(std::make_shared<ScriptedChatTransport>());
  model.orders = std::vector<OrderModel>{pickerOrder(1, "PizzaHut"), pickerOrder(2, "Pizza Hut"),
                                         pickerOrder(3, "Café Lumière"), pickerOrder(4, "Noodle Yard")};
  struct Case {
    const char* query;
    std::vector<std::int64_t> ids;
  };
  const std::vector<Case> cases{
      {"", {1, 2, 3, 4}}, {"   ", {1, 2, 3, 4}}, {"pizza hut", {1, 2}}, {"pizzahut", {1, 2}}, {"CAFE", {3}},
      {"lumiere", {3}},   {"YB4", {}},           {"ard", {4}},          {"noodle\tyard", {}},  // only spaces are
                                                                                               // dropped
  };
  for (const auto& c : cases) {
    model.searchText = std::string(c.query);
    std::vector<std::int64_t> ids;
    for (const auto& order : model.shown()) ids.push_back(order.id);
    EXPECT_EQ(ids, c.ids) << '"' << c.query << '"';
  }
}

TEST(SelectOrderRulesTest, ThePaymentLineNamesCashCreditOrTheCard) {
  struct Case {
    const char* method;
    const char* card;
    const char* label;
  };
  const std::vector<Case> cases{
      {"COD", "4242", "Cash Payment"},       {"Cod", "", "Cash Payment"},
      {"WALLET", "4242", "Yumbora Credit"},  {"stripe", "4242", "\u2022\u2022\u2022\u2022 4242"},
      {"", "", "\u2022\u2022\u2022\u2022 "}, {"paypal", "1881", "\u2022\u2022\u2022\u2022 1881"},
  };
  for (const auto& c : cases) {
    OrderModel order;
    order.paymentMethod = c.method;
    order.cardDetails.cardNumber = c.card;
    EXPECT_EQ(selectOrderPaymentLabel(order), c.label) << c.method;
  }
}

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
  ASSERT_TRUE(waitFor("selectOrder.row.1"));
  EXPECT_TRUE(showsText("Select Order"));
  EXPECT_TRUE(showsText("Recent Orders"));
  EXPECT_FALSE(shows("selectOrder.loading")) << "the answer took the veil away";

  host->tapIdentifier("selectOrder.select");
  settle();
  EXPECT_TRUE(shows("SelectOrderView")) << "nothing chosen yet";
  EXPECT_TRUE(coordinator->path.get().empty());

  ASSERT_TRUE(host->tapIdentifier("selectOrder.row.1"));
  settle();
  ASSERT_TRUE(host->tapIdentifier("selectOrder.select"));
  settle();
  EXPECT_FALSE(shows("SelectOrderView"));
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  const auto* chat = coordinator->path.get().front().as<page::ChatView>();
  ASSERT_TRUE(chat);
  EXPECT_GT(chat->orderId, 5000) << "the order's id, not its number";
  ASSERT_TRUE(chat->orderDetails);
  EXPECT_EQ(chat->orderDetails->id, chat->orderId);
}

TEST_F(SelectOrderViewTest, TheVeilCoversTheListWhileItLoadsAndClosingTellsNobody) {
  auto transport = std::make_shared<ScriptedChatTransport>();
  int told = 0;
  show(AnyView(SelectOrderView([&told](const OrderModel&) { ++told; }, transport)));
  settle();
  ASSERT_FALSE(transport->sent.empty());
  const auto& request = transport->sent.front().request;
  EXPECT_EQ(request.endpoint, "orders/");
  EXPECT_EQ(request.parameters.value("completed", ""), "1");
  EXPECT_TRUE(shows("selectOrder.loading"));
  transport->answer(0, Json{{"data", Json::array({{{"id", 5046},
                                                   {"order_number", "YB310322"},
                                                   {"order_grand_total", 12.5},
                                                   {"payment_method", "cod"},
                                                   {"delivery_date", "2026-12-16"},
                                                   {"restaurant", {{"restaurant_name", "Spice Route"}}}}})}});
  settle();
  EXPECT_FALSE(shows("selectOrder.loading"));
  for (const char* text : {"Spice Route", "\u00a312.50", "Order YB310322", "Cash Payment", "2026-12-16"})
    EXPECT_TRUE(showsText(text)) << text;
  ASSERT_TRUE(host->tapIdentifier("selectOrder.close"));
  settle();
  EXPECT_EQ(told, 0);
}

}  // namespace select_order_view_test
}  // namespace yumbora::testing
