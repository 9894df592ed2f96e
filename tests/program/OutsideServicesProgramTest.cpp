// The real program against a restaurant service on one address and its payment service, push channel and
// remote configuration on another, as in a deployment: a card payment with the bank's check completes, the
// restaurant service learns of it from the payment service, and the order's status push reaches the app.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/BuildConfig.h"
#include "platform/foundation/Json.h"
#include "service/NeighbourServices.h"
#include "service/Service.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/StandInClient.h"
#include "tests/service/AppRestoration.h"

namespace yumbora {
namespace outside_services_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

// The two services answer a program on a loaded machine slowly.
constexpr double kSeconds = 60;

class OutsideServicesProgram : public ::testing::Test {
protected:
  void SetUp() override {
    outside =
        std::make_unique<standin::Service>(standin::ServiceOptions{.dataDir = outsideData.path, .testMode = true});
    outside->start();
    standin::ServiceOptions ordering{.dataDir = restaurantData.path, .testMode = true};
    ordering.outside.payment = outside->baseUrl();
    ordering.outside.push = outside->baseUrl();
    restaurant = std::make_unique<standin::Service>(ordering);
    restaurant->start();
  }

  std::unique_ptr<AppProcess> startApp(const std::string& logName) {
    return std::make_unique<AppProcess>(
        YUMBORA_APP_PROGRAM,
        std::vector<std::string>{"--headless", "--automation", "--test-mode", "--data-dir", folder.path.string(),
                                 "--service", restaurant->baseUrl(), "--payment-service", outside->baseUrl(),
                                 "--push-service", outside->baseUrl(), "--remote-config", outside->baseUrl()},
        (folder.path / logName).string());
  }

  // The ids of the demo diner's card orders paid at the restaurant service, through a session of the test's own
  // on the app's device (a sign-in names the device the pushes go to).
  std::set<std::int64_t> paidCardOrders() {
    std::set<std::int64_t> ids;
    auto orders = ordersAtTheRestaurant();
    if (orders.is_array())
      for (const auto& order : orders)
        if (order.value("payment_method", "") == "Stripe" && order.value("payment_status", "") == "P")
          ids.insert(order.value("id", std::int64_t{0}));
    return ids;
  }

  Json ordersAtTheRestaurant() {
    auto client = standInClient(restaurant->baseUrl());
    auto api = std::string(config::apiPath());
    auto signedIn = client.Post(api + "users/login/", httplib::Headers{{"package-name", "com.yumbora"}},
                                httplib::Params{{"username", "diner@yumbora.test"},
                                                {"password", "demo-diner-1"},
                                                {"device_name", "iOS"},
                                                {"device_id", deviceToken},
                                                {"role_id", "5"}});
    if (!signedIn || signedIn->status != 200) return Json();
    auto orders = client.Get(api + "orders/", httplib::Headers{{"package-name", "com.yumbora"},
                                                               {"x-token", signedIn->get_header_value("x-token")}});
    if (!orders || orders->status != 200) return Json();
    auto text = standin::testing::restore(orders->body);
    auto list = text ? Json::parse(*text, nullptr, false) : Json();
    return list.is_object() && list.contains("data") ? list["data"] : list;
  }

  testing::ProgramFolder outsideData{"yumbora-outside-services-"};
  testing::ProgramFolder restaurantData{"yumbora-restaurant-service-"};
  testing::ProgramFolder folder{"yumbora-outside-program-"};
  std::unique_ptr<standin::Service> outside;
  std::unique_ptr<standin::Service> restaurant;
  std::string deviceToken;
};

TEST_F(OutsideServicesProgram, ACardPaymentWithTheBanksCheckCompletesAndItsStatusPushArrives) {
  {
    auto first = startApp("first.log");
    auto token = first->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token) << first->errorTail();
    deviceToken = *token;
    EXPECT_TRUE(outside->neighbours().pushes.knows(*token)) << "the app registered at the push channel";
    testing::signInAsTheDemoDiner(folder.path, restaurant->baseUrl(), *token, testing::demoDinerHomeAddress());
    ASSERT_TRUE(testing::quitAndExit(*first));
  }
  const auto paidBefore = paidCardOrders();
  testing::storeGarlicBreadBasket(folder.path);
  auto app = startApp("second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar", kSeconds));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "tab.ic_tabbasket"));
  ASSERT_TRUE(waitFor(*app, "text", "Garlic Bread", kSeconds));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "btnCollection"));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "btnCheckout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "btnPlaceOrder", kSeconds));

  // A card typed in at checkout: made at the payment service, saved at the restaurant service.
  ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPaymentMethod"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentMethodBottomSheetView", kSeconds));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "paymentMethod.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "cardSelection.addNewCard", kSeconds));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "cardSelection.addNewCard"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddNewCardBottomSheetView", kSeconds));
  ASSERT_TRUE(waitGone(*app, "identifier", "card.progress", kSeconds));
  ASSERT_TRUE(typeInto(*app, "card.holder", "Ada Diner"));
  ASSERT_TRUE(typeInto(*app, "card.number", "4000002500003155"));
  ASSERT_TRUE(typeInto(*app, "card.expiry", "1230"));
  ASSERT_TRUE(typeInto(*app, "card.cvv", "737"));
  ASSERT_TRUE(tapAnswered(*app, "identifier", "card.save"));
  ASSERT_TRUE(waitFor(*app, "text", "\u2022\u2022\u2022\u2022 3155", kSeconds)) << "the checkout shows the new card";

  ASSERT_TRUE(tapAnswered(*app, "identifier", "btnPlaceOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "alert.Approve", kSeconds)) << "the bank's check";
  ASSERT_TRUE(tapAnswered(*app, "identifier", "alert.Approve"));
  ASSERT_TRUE(waitFor(*app, "text", "Order Completed", kSeconds));

  // The payment service told the restaurant service, which read the intent back: the order is paid.
  std::vector<std::int64_t> paid;
  for (auto id : paidCardOrders())
    if (!paidBefore.contains(id)) paid.push_back(id);
  ASSERT_EQ(paid.size(), 1u) << "one card order paid";

  // The restaurant's till takes the order on: its push goes through the push channel to the app.
  auto orderId = std::to_string(paid.front());
  ASSERT_EQ(moveOrder(restaurant->baseUrl(), orderId, "Accepted"), 200);
  auto shown = waitForNotification(*app, kSeconds);
  ASSERT_TRUE(shown) << "no notification shown in time";
  EXPECT_EQ((*shown)["notification"]["title"], "Order update");
  EXPECT_NE((*shown)["notification"].dump().find(orderId), std::string::npos) << (*shown)["notification"].dump();
  EXPECT_TRUE(restaurant->neighbours().pushes.tokens().empty()) << "nothing registered at the restaurant service";

  // The configuration the app listens to is the one at the other address (the app's own version: no gate).
  ASSERT_EQ(postJsonToStandIn(outside->baseUrl(), "/test-mode/remote-config",
                              {{"values", {{"yumboura_version", std::string(config::shortVersion())}}}}),
            204);
  EXPECT_EQ(app->awaitErrorLine("Updated keys: "), "[yumboura_version]");
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace outside_services_program_test
}  // namespace yumbora
