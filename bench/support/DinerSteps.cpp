/*
 * Plays a diner's session as chains of automation lines joined by &&, so the first line that fails
 * ends the step and makes it false. The steps keep no state here: each relies on the screen the
 * program was left on, so basket, checkout, cash order and tracking work only in that order. My
 * orders, the chat, the notifications and the tracking of the chat's order open their own page or
 * push instead of tapping on from the screen before. wholeSession puts the steps in an order that
 * works.
 */
#include "bench/support/DinerSteps.h"

#include "bench/support/BenchSeed.h"

namespace yumbora::bench {

// Ends on the showcase restaurant's card, not on a page's name, so that true means
// openShowcaseMenu has something to tap.
bool signInToHome(const Child& child) {
  return waitFor(child, "SignInView") && typeInto(child, "signin.email", "diner@yumbora.test") &&
         typeInto(child, "signin.password", "demo-diner-1") && tap(child, "signin.signIn") &&
         // The sign-in page has a "Skip" of its own: the introduction's is tapped once the introduction shows.
         waitFor(child, "IntroView") && tapText(child, "Skip") && waitFor(child, "PostcodeView") &&
         tap(child, "postcode.manual") && waitFor(child, "SearchPostcodeView") &&
         // A touch outside the postcode's field would land on the page's back button.
         tap(child, "searchPostcode.field") && ask(child, R"({"command":"type","text":"YB1 2AB"})") &&
         tap(child, "searchPostcode.confirm") && waitFor(child, "restaurant.card.9001");
}

// The add button of the first dish stands for the menu having loaded; itemWithAddOns comes back to
// that same dish.
bool openShowcaseMenu(const Child& child) {
  return settle(child) && tap(child, "restaurant.card.9001") && waitFor(child, "menuItem.add.90001");
}

// Leaves the list at its bottom, which itemWithAddOns undoes with steps of -400.
bool menuScrolledToItsEnd(const Child& child) {
  return openShowcaseMenu(child) && scrollToTheEnd(child, "menu.name", 400);
}

// Each dish tapped once it stands clear of the menu's top bar and its dock.
bool itemWithAddOns(const Child& child) {
  // One tap adds dish 90001 and two taps on plus make it three; waiting for "2" in between keeps
  // the second tap from going out before the first has counted. Three come to 11.85, so 3.95 each,
  // and the dish with its add-on brings 5.00 more, to 16.85. Other prices in the seed would make
  // these waits run out and the step false.
  return scrollToTheEnd(child, "menu.name", -400) && reveal(child, "menuItem.add.90001", "menu.name") &&
         tap(child, "menuItem.add.90001") && waitFor(child, "menu.basket") && tap(child, "menuItem.plus.90001") &&
         waitForText(child, "2") && tap(child, "menuItem.plus.90001") && waitForText(child, "\u00a3 11.85") &&
         reveal(child, "menuItem.add.90003", "menu.name") && tap(child, "menuItem.add.90003") &&
         waitFor(child, "addons.add") && waitGone(child, "addons.loading") && tap(child, "addons.choice.900001") &&
         tap(child, "addons.add") && waitGone(child, "AddonsSheetView") && waitForText(child, "\u00a3 16.85");
}

bool basket(const Child& child) { return settle(child) && tap(child, "menu.basket") && waitFor(child, "tblCart"); }

// The postcode given at sign-in names no address.
bool checkoutInCash(const Child& child) {
  // Picking the suggestion may close the address page by itself. The confirm button is tapped only
  // when waitGone has failed, which takes up to its 30 seconds, so that way through adds as much
  // wall time.
  return waitFor(child, "btnCheckout") && settle(child) && tap(child, "btnCheckout") &&
         waitFor(child, "btnPlaceOrder") && settle(child) && tap(child, "btnDeliveryAddress") &&
         waitFor(child, "suggestion.1") && tap(child, "suggestion.1") &&
         (waitGone(child, "DeliveryAddressView") ||
          (tap(child, "deliveryAddress.confirm") && waitGone(child, "DeliveryAddressView"))) &&
         settle(child) && tap(child, "btnPaymentMethod") && waitFor(child, "PaymentMethodBottomSheetView") &&
         tap(child, "paymentMethod.Cash") && tap(child, "paymentMethod.confirm") &&
         waitGone(child, "PaymentMethodBottomSheetView");
}

bool cashOrder(const Child& child) {
  // Needs the address and the payment method checkoutInCash chose, and leaves the page whose track
  // button the tracking step taps.
  return settle(child) && tap(child, "btnPlaceOrder") && waitForText(child, "Order Completed");
}

bool tracking(const Child& child) {
  return settle(child) && tap(child, "btnTrackOrder") && waitFor(child, "OrderTrakingView");
}

bool myOrders(const Child& child) {
  // Waits for the card of order 5045 because receipt taps that card next.
  return openPage(child, "myorder") && waitFor(child, "MyOrderView") && tapText(child, "Completed") &&
         waitFor(child, "pastCard.5045");
}

bool receipt(const Child& child) {
  return settle(child) && tap(child, "pastCard.5045") && waitFor(child, "DineReceiptView") &&
         waitFor(child, "receipt.row.Total");
}

// The wording has to be that of the seeded chat, since longChat waits for this very text: 200
// gives "We are on it, message 200".
std::string newestChatMessage(int messages) { return "We are on it, message " + std::to_string(messages); }

bool longChat(const Child& child, int messages) {
  // The ids go into the payload as strings, "5046" and "13". `messages` has to be the number the
  // chat was lengthened by in the seed, or the text waited for is not the newest one.
  return ask(child, R"({"command":"push","tap":true,"payload":{"data":{"order_id":")" + std::to_string(kChatOrder) +
                        R"(","type":"restaurantchat","restaurant_id":")" + std::to_string(kChatRestaurant) +
                        R"("}}})") &&
         waitFor(child, "ChatVC") && waitForText(child, newestChatMessage(messages));
}

bool notificationsCentre(const Child& child) {
  return openPage(child, "notificationView") && waitForText(child, "Recent");
}

bool trackingOfTheChatsOrder(const Child& child) {
  // The same kind of push as longChat's, with the type "order" leading to the tracking page. The
  // restaurant's name is waited for first because reveal scrolls the list that holds it.
  return ask(child, R"({"command":"push","tap":true,"payload":{"data":{"order_id":")" + std::to_string(kChatOrder) +
                        R"(","type":"order","order_status":"Accepted"}}})") &&
         waitFor(child, "OrderTrakingView") && waitFor(child, "tracking.restaurantName") &&
         reveal(child, "tracking.help", "tracking.restaurantName") && settle(child);
}

std::vector<SessionStage> wholeSession(int chatMessages, std::function<bool(const Child&)> menu) {
  // `menu` has to leave the showcase menu open, as add_ons starts by scrolling it back to the top.
  // `chatMessages` goes into both the stage's name and its wait: 200 gives "chat_200".
  return {
      {"home", signInToHome},
      {"menu_end", std::move(menu)},
      {"add_ons", itemWithAddOns},
      {"basket", basket},
      {"checkout", checkoutInCash},
      {"cash_order", cashOrder},
      {"tracking", tracking},
      {"my_orders", myOrders},
      {"receipt", receipt},
      {"chat_" + std::to_string(chatMessages),
       [chatMessages](const Child& child) { return longChat(child, chatMessages); }},
      {"notifications", notificationsCentre},
  };
}

bool paintedAndSettled(const Child& child, const std::filesystem::path& folder) {
  // The path is put into the JSON line as it is, so the folder's name may hold no quote or
  // backslash.
  return ask(child, R"({"command":"png","path":")" + (folder / "reading.png").string() + R"("})") && settle(child);
}

}  // namespace yumbora::bench
