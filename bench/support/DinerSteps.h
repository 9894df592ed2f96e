#pragma once

// What a diner does in the real program, step by step through its automation lines; each true once the screen it
// leads to shows.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/DrivenApp.h"

namespace yumbora::bench {

// Sign in as the demo diner, skip the introduction, give the home postcode: home.
bool signInToHome(const Child& child);
// The showcase menu from home, its first dishes shown.
bool openShowcaseMenu(const Child& child);
// The showcase menu from home, scrolled down to its end.
bool menuScrolledToItsEnd(const Child& child);
// Back at the menu's top, three onion bhajis and a chicken pakora with BBQ sauce through the add-ons sheet.
bool itemWithAddOns(const Child& child);
bool basket(const Child& child);
// The checkout delivers to the diner's saved home address and is paid in cash.
bool checkoutInCash(const Child& child);
bool cashOrder(const Child& child);
bool tracking(const Child& child);
bool myOrders(const Child& child);
bool receipt(const Child& child);
// The order-help chat with Spice Route, opened by its push, at its newest message.
bool longChat(const Child& child, int messages);
bool notificationsCentre(const Child& child);
// The tracking page of the order under way at Spice Route (the one the bench's chat is about), opened by the
// order's push, its Help button in view.
bool trackingOfTheChatsOrder(const Child& child);
// The newest message of the restaurant's in a chat lengthened by `messages`.
std::string newestChatMessage(int messages);

// One stage of a diner's whole session, by the name the benches report it under.
struct SessionStage {
  std::string name;
  std::function<bool(const Child&)> run;
};
// The whole session: sign-in and home, the showcase menu down to its end (by `menu`), a dish with add-ons, the
// basket, checkout, a cash order, tracking, my orders, a receipt, the chat lengthened by `chatMessages` and the
// notifications centre.
std::vector<SessionStage> wholeSession(int chatMessages, std::function<bool(const Child&)> menu = menuScrolledToItsEnd);

// The screen painted as a window paints it, once its pictures are in (a shot at the window's scale into `folder`),
// and the app settled after.
bool paintedAndSettled(const Child& child, const std::filesystem::path& folder);

}  // namespace yumbora::bench
