// The basket and checkout pages in the real program, driven through its automation input.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "service/Database.h"
#include "service/Store.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace checkout_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

struct Folder {
  Folder() {
    std::random_device random;
    path = fs::temp_directory_path() / ("yumbora-checkout-test-" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

Json waitFor(AppProcess& app, const char* key, const std::string& value, bool gone = false, double seconds = 30) {
  auto answer = app.command(Json{{"command", "wait"}, {key, value}, {"gone", gone}, {"timeout", seconds}},
                            std::chrono::seconds(int(seconds) + 30));
  return answer.value_or(Json{{"ok", false}, {"error", "no answer"}});
}

// A signed-in diner with an address and a basket of three garlic breads (above the delivery minimum) from the first
// restaurant, as the menu, sign-in and address screens leave them.
void storeSignedInDinerWithBasket(const fs::path& folder) {
  {
    AppProcess first(YUMBORA_APP_PROGRAM, {"--headless", "--automation", "--test-mode", "--data-dir", folder.string()},
                     (folder / "first.log").string());
    auto serviceUrl = first.awaitErrorLine("yumbora: embedded service on ");
    auto token = first.awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(serviceUrl && token);
    testing::signInAsTheDemoDiner(folder, *serviceUrl, *token,
                                  Json{{"id", 1},
                                       {"title", "Home"},
                                       {"address", "1 High Street"},
                                       {"zipcode", "YB1 2AB"},
                                       {"latitude", "51.5"},
                                       {"longitude", "-0.1"}});
    ASSERT_TRUE(first.command(Json{{"command", "quit"}}));
    EXPECT_EQ(first.waitForExit(), 0);
  }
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

TEST(CheckoutProgram, TheTabShellCountsTheStoredBasketAndItsBasketTabOpensTheBasketPage) {
  Folder folder;
  ASSERT_NO_FATAL_FAILURE(storeSignedInDinerWithBasket(folder.path));
  AppProcess app(YUMBORA_APP_PROGRAM, {"--headless", "--automation", "--test-mode", "--data-dir", folder.path.string()},
                 (folder.path / "app.log").string());
  ASSERT_EQ(waitFor(app, "identifier", "tabbar")["ok"], true);
  EXPECT_EQ(waitFor(app, "identifier", "tabbar.badge")["ok"], true) << "the stored basket counts on the badge";
  auto opened = testing::tapSettled(app, "identifier", "tab.ic_tabbasket");
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)["ok"], true) << opened->dump();
  EXPECT_EQ(waitFor(app, "identifier", "tblCart")["ok"], true);
  EXPECT_EQ(waitFor(app, "text", "Garlic Bread")["ok"], true);
  EXPECT_EQ(waitFor(app, "text", "Trattoria Lumo")["ok"], true);
  EXPECT_EQ(waitFor(app, "text", "Checkout")["ok"], true) << "signed in: the button goes to checkout";

  auto checkout = testing::tapSettled(app, "identifier", "btnCheckout");
  ASSERT_TRUE(checkout);
  EXPECT_EQ((*checkout)["handled"], true);
  EXPECT_EQ(waitFor(app, "identifier", "btnPlaceOrder")["ok"], true);
  testing::tapSettled(app, "identifier", "btnPaymentMethod");
  EXPECT_EQ(waitFor(app, "identifier", "PaymentMethodBottomSheetView")["ok"], true);
  testing::tapSettled(app, "identifier", "paymentMethod.Cash");
  testing::tapSettled(app, "identifier", "paymentMethod.confirm");
  EXPECT_EQ(waitFor(app, "identifier", "PaymentMethodBottomSheetView", true)["ok"], true);
  EXPECT_EQ(waitFor(app, "text", "Cash")["ok"], true) << "the checkout shows the chosen method";
  auto quit = app.command(Json{{"command", "quit"}});
  ASSERT_TRUE(quit);
  EXPECT_EQ(app.waitForExit(), 0);
}

bool answeredOk(const std::optional<Json>& answer) { return answer && (*answer)["ok"] == true; }

TEST(CheckoutProgram, ACashOrderWithANoteATipAndCharityIsPlacedAndTheBasketEmptiedOnBothSides) {
  Folder folder;
  ASSERT_NO_FATAL_FAILURE(storeSignedInDinerWithBasket(folder.path));
  {
    AppProcess app(YUMBORA_APP_PROGRAM,
                   {"--headless", "--automation", "--test-mode", "--data-dir", folder.path.string()},
                   (folder.path / "app.log").string());
    const auto tap = [&](const std::string& identifier) {
      return answeredOk(testing::tapSettled(app, "identifier", identifier));
    };
    const auto shows = [&](const char* key, const std::string& value, bool gone = false) {
      return waitFor(app, key, value, gone)["ok"] == true;
    };
    ASSERT_TRUE(shows("identifier", "tabbar"));
    ASSERT_TRUE(tap("tab.ic_tabbasket"));
    ASSERT_TRUE(shows("text", "Garlic Bread"));
    ASSERT_TRUE(shows("text", "Checkout"));
    ASSERT_TRUE(tap("btnCheckout"));
    ASSERT_TRUE(shows("identifier", "btnPlaceOrder"));

    // The address picker's choice becomes the order's address.
    ASSERT_TRUE(tap("btnDeliveryAddress"));
    ASSERT_TRUE(shows("identifier", "suggestion.1"));
    ASSERT_TRUE(tap("suggestion.1"));
    if (!shows("identifier", "DeliveryAddressView", true)) ASSERT_TRUE(tap("deliveryAddress.confirm"));
    ASSERT_TRUE(shows("identifier", "DeliveryAddressView", true));
    ASSERT_TRUE(shows("text", "12, Market Street, YB1 2AB")) << "the checkout shows the chosen address";

    ASSERT_TRUE(tap("btnOrderNotes"));
    ASSERT_TRUE(shows("identifier", "OrderNoteBottomSheetView"));
    ASSERT_TRUE(answeredOk(testing::tapSettled(app, "text", "Add your note...")));
    ASSERT_TRUE(answeredOk(app.command(Json{{"command", "type"}, {"text", "No onions please"}})));
    ASSERT_TRUE(tap("orderNote.add"));
    ASSERT_TRUE(shows("identifier", "OrderNoteBottomSheetView", true));
    ASSERT_TRUE(shows("text", "No onions please")) << "the checkout shows the note";

    app.command(Json{{"command", "scroll"}, {"identifier", "checkoutScroll"}, {"dy", 300}});
    ASSERT_TRUE(tap("tip2"));
    ASSERT_TRUE(tap("btnCharity"));
    ASSERT_TRUE(tap("btnPaymentMethod"));
    ASSERT_TRUE(shows("identifier", "PaymentMethodBottomSheetView"));
    ASSERT_TRUE(tap("paymentMethod.Cash"));
    ASSERT_TRUE(tap("paymentMethod.confirm"));
    ASSERT_TRUE(shows("identifier", "PaymentMethodBottomSheetView", true));
    ASSERT_TRUE(tap("btnPlaceOrder"));
    EXPECT_TRUE(shows("text", "Order Completed"));
    EXPECT_TRUE(shows("text", "Please wait for the restaurant to accept your order"));
    ASSERT_TRUE(app.command(Json{{"command", "quit"}}));
    EXPECT_EQ(app.waitForExit(), 0);
  }

  standin::Database database(folder.path / "service" / "service.sqlite");
  standin::Store store(database);
  std::optional<Json> placed;
  for (const auto& order : store.recordsOf("order", 1))
    if (order.value("order_description", "") == "No onions please") placed = order;
  ASSERT_TRUE(placed) << "the service keeps the order with its note";
  EXPECT_DOUBLE_EQ((*placed)["driver_tip"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ((*placed)["charity_amount"].get<double>(), 0.5);
  EXPECT_EQ((*placed)["address"].get<std::string>().find("Market Street") != std::string::npos, true)
      << (*placed)["address"];
  const auto serviceBasket = store.setting("cart:1");
  EXPECT_TRUE(!serviceBasket || serviceBasket->empty()) << serviceBasket->dump();
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  const auto deviceBasket = defaults.value("previous_cart");
  EXPECT_TRUE(!deviceBasket || deviceBasket->empty()) << deviceBasket->dump();
}

}  // namespace checkout_program_test
}  // namespace yumbora
