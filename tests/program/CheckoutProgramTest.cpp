// The basket and checkout pages in the real program, driven through its automation input.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "service/Database.h"
#include "service/Store.h"
#include "tests/program/AppProcess.h"
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace checkout_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

// Hands ProgramFolder a name prefix of its own. Each test makes its own Folder, so the diner,
// basket and orders of one test stay out of the other's data.
struct Folder : testing::ProgramFolder {
  Folder() : ProgramFolder("yumbora-checkout-test-") {}
};

// A signed-in diner with an address and a basket of three garlic breads (above the delivery minimum) from the first
// restaurant, as the menu, sign-in and address screens leave them.
void storeSignedInDinerWithBasket(const fs::path& folder) {
  // A fatal assertion returns only from the function it stands in, so the wrapper is what stops
  // here before a basket is stored for a diner whose sign-in failed. Callers wrap this function
  // for the same reason.
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder, testing::demoDinerHomeAddress("51.5", "-0.1")));
  testing::storeGarlicBreadBasket(folder);
}

// Goes from the badge to the checkout and changes the payment method, but places no order, so the
// stored basket is never spent here.
TEST(CheckoutProgram, TheTabShellCountsTheStoredBasketAndItsBasketTabOpensTheBasketPage) {
  Folder folder;
  ASSERT_NO_FATAL_FAILURE(storeSignedInDinerWithBasket(folder.path));
  auto started = startApp(folder.path, "app.log");
  AppProcess& app = *started;
  ASSERT_TRUE(waitFor(app, "identifier", "tabbar"));
  EXPECT_TRUE(waitFor(app, "identifier", "tabbar.badge")) << "the stored basket counts on the badge";
  auto opened = testing::tapSettled(app, "identifier", "tab.ic_tabbasket");
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)["ok"], true) << opened->dump();
  EXPECT_TRUE(waitFor(app, "identifier", "tblCart"));
  EXPECT_TRUE(waitFor(app, "text", "Garlic Bread"));
  EXPECT_TRUE(waitFor(app, "text", "Trattoria Lumo"));
  EXPECT_TRUE(waitFor(app, "text", "Checkout")) << "signed in: the button goes to checkout";

  auto checkout = testing::tapSettled(app, "identifier", "btnCheckout");
  ASSERT_TRUE(checkout);
  EXPECT_EQ((*checkout)["handled"], true);
  EXPECT_TRUE(waitFor(app, "identifier", "btnPlaceOrder"));
  // The answers to these taps are not checked. The waits between and after them are what fail if
  // the sheet does not open, or does not close with Cash chosen.
  testing::tapSettled(app, "identifier", "btnPaymentMethod");
  EXPECT_TRUE(waitFor(app, "identifier", "PaymentMethodBottomSheetView"));
  testing::tapSettled(app, "identifier", "paymentMethod.Cash");
  testing::tapSettled(app, "identifier", "paymentMethod.confirm");
  // The sheet has a Cash choice of its own, so it has to be gone before the text Cash can speak
  // for the checkout.
  EXPECT_TRUE(waitGone(app, "identifier", "PaymentMethodBottomSheetView"));
  EXPECT_TRUE(waitFor(app, "text", "Cash")) << "the checkout shows the chosen method";
  auto quit = app.command(Json{{"command", "quit"}});
  ASSERT_TRUE(quit);
  EXPECT_EQ(app.waitForExit(), 0);
}

TEST(CheckoutProgram, ACashOrderWithANoteATipAndCharityIsPlacedAndTheBasketEmptiedOnBothSides) {
  Folder folder;
  ASSERT_NO_FATAL_FAILURE(storeSignedInDinerWithBasket(folder.path));
  {
    // The block ends the program's run before the checks below open its files.
    auto started = startApp(folder.path, "app.log");
    AppProcess& app = *started;
    ASSERT_TRUE(waitFor(app, "identifier", "tabbar"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "tab.ic_tabbasket"));
    ASSERT_TRUE(waitFor(app, "text", "Garlic Bread"));
    ASSERT_TRUE(waitFor(app, "text", "Checkout"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "btnCheckout"));
    ASSERT_TRUE(waitFor(app, "identifier", "btnPlaceOrder"));

    // The address picker's choice becomes the order's address.
    ASSERT_TRUE(tapAnswered(app, "identifier", "btnDeliveryAddress"));
    ASSERT_TRUE(waitFor(app, "identifier", "suggestion.1"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "suggestion.1"));
    // The pick may close the picker by itself. Only when the view is still there after the wait is
    // the confirm button tapped, and the next line then holds for both ways.
    if (!waitGone(app, "identifier", "DeliveryAddressView"))
      ASSERT_TRUE(tapAnswered(app, "identifier", "deliveryAddress.confirm"));
    ASSERT_TRUE(waitGone(app, "identifier", "DeliveryAddressView"));
    // The diner signed in with 1 High Street, so this text shows that the pick replaced the stored
    // address.
    ASSERT_TRUE(waitFor(app, "text", "12, Market Street, YB1 2AB")) << "the checkout shows the chosen address";

    ASSERT_TRUE(tapAnswered(app, "identifier", "btnOrderNotes"));
    ASSERT_TRUE(waitFor(app, "identifier", "OrderNoteBottomSheetView"));
    // typeText names no field, so the note has to be given the focus first, by tapping its
    // placeholder.
    ASSERT_TRUE(tapAnswered(app, "text", "Add your note..."));
    ASSERT_TRUE(typeText(app, "No onions please"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "orderNote.add"));
    ASSERT_TRUE(waitGone(app, "identifier", "OrderNoteBottomSheetView"));
    ASSERT_TRUE(waitFor(app, "text", "No onions please")) << "the checkout shows the note";

    // The tip and charity controls are tapped after scrolling the checkout by 300. The scroll's
    // answer is not checked, while both taps are.
    app.command(Json{{"command", "scroll"}, {"identifier", "checkoutScroll"}, {"dy", 300}});
    ASSERT_TRUE(tapAnswered(app, "identifier", "tip2"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "btnCharity"));
    ASSERT_NO_FATAL_FAILURE(testing::order_steps::choosePaymentMethod(app, "Cash"));
    ASSERT_TRUE(waitGone(app, "identifier", "PaymentMethodBottomSheetView"));
    ASSERT_TRUE(tapAnswered(app, "identifier", "btnPlaceOrder"));
    // Waiting for the completed page before quitting gives the order time to reach the service,
    // whose records are read below.
    EXPECT_TRUE(waitFor(app, "text", "Order Completed"));
    EXPECT_TRUE(waitFor(app, "text", "Please wait for the restaurant to accept your order"));
    ASSERT_TRUE(app.command(Json{{"command", "quit"}}));
    EXPECT_EQ(app.waitForExit(), 0);
  }

  standin::Database database(folder.path / "service" / "service.sqlite");
  standin::Store store(database);
  std::optional<Json> placed;
  // The note typed above marks this test's order among any others. An order without a description
  // compares as an empty string and is passed over, and with no match placed stays empty and the
  // assertion stops the test before it is read.
  for (const auto& order : store.recordsOf("order", 1))
    if (order.value("order_description", "") == "No onions please") placed = order;
  ASSERT_TRUE(placed) << "the service keeps the order with its note";
  // Tapping tip2 is expected to store 2.0 and the charity button 0.5, each in its own field of the
  // order.
  EXPECT_DOUBLE_EQ((*placed)["driver_tip"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ((*placed)["charity_amount"].get<double>(), 0.5);
  EXPECT_EQ((*placed)["address"].get<std::string>().find("Market Street") != std::string::npos, true)
      << (*placed)["address"];
  const auto serviceBasket = store.setting("cart:1");
  // A basket that was removed and one stored empty both count as emptied. The message is evaluated
  // only when the check fails, and then the optional holds a value, so reading it there is sound.
  EXPECT_TRUE(!serviceBasket || serviceBasket->empty()) << serviceBasket->dump();
  // The device's side is the same defaults.sqlite and previous_cart key that
  // storeGarlicBreadBasket filled before the start.
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  const auto deviceBasket = defaults.value("previous_cart");
  EXPECT_TRUE(!deviceBasket || deviceBasket->empty()) << deviceBasket->dump();
}

}  // namespace checkout_program_test
}  // namespace yumbora
