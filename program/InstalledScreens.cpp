/*
 * Wires the program together at start: one shared ScreenDirectory is passed through every
 * feature's add function, then device location and the session hooks are set up. Launch work is
 * handed over separately, as callbacks for the caller to run.
 */
#include "program/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "account/SessionEnding.h"
#include "addresses/AddressScreens.h"
#include "addresses/LaunchHelpers.h"
#include "addresses/LocationManager.h"
#include "app/ScreenDirectory.h"
#include "basket/BasketScreens.h"
#include "basket/wallet/WalletScreens.h"
#include "chat/ChatScreens.h"
#include "discovery/DiscoveryScreens.h"
#include "help/HelpScreens.h"
#include "notifications/NotificationScreens.h"
#include "orders/OrderScreens.h"
#include "reservations/ReservationScreens.h"
#include "restaurant/RestaurantScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addAddressScreens(directory);
  addDiscoveryScreens(directory);
  addOrderScreens(directory);
  addReservationScreens(directory);
  addRestaurantScreens(directory);
  addBasketScreens(directory);
  addWalletScreens(directory);
  addHelpScreens(directory);
  addNotificationScreens(directory);
  addChatScreens(directory);
  configureDeviceLocation();
  installSessionHooks();
}

// Calling this fetches nothing by itself; each job starts when its callback is invoked. The basket
// restore gets an empty callback, so nothing here reacts to it.
LaunchTasks launchTasks() {
  return LaunchTasks{.fetchDietaries = [] { fetchDietaries(); },
                     .restoreServerBasket = [] { restoreCartFromServer([] {}); }};
}

}  // namespace yumbora
