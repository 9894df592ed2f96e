#include "program/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "addresses/AddressScreens.h"
#include "addresses/LaunchHelpers.h"
#include "addresses/LocationManager.h"
#include "app/ScreenDirectory.h"
#include "basket/BasketScreens.h"
#include "basket/wallet/WalletScreens.h"
#include "chat/ChatScreens.h"
#include "discovery/DiscoveryScreens.h"
#include "orders/OrderScreens.h"
#include "restaurant/RestaurantScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addAddressScreens(directory);
  addDiscoveryScreens(directory);
  addOrderScreens(directory);
  addRestaurantScreens(directory);
  addBasketScreens(directory);
  addWalletScreens(directory);
  addChatScreens(directory);
  configureDeviceLocation();
}

LaunchTasks launchTasks() {
  return LaunchTasks{.fetchDietaries = [] { fetchDietaries(); },
                     .restoreServerBasket = [] { restoreCartFromServer([] {}); }};
}

}  // namespace yumbora
