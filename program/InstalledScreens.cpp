#include "program/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "addresses/AddressScreens.h"
#include "addresses/BasketSeam.h"
#include "app/ScreenDirectory.h"
#include "basket/BasketScreens.h"
#include "basket/cards/CardScreens.h"
#include "basket/wallet/WalletScreens.h"
#include "cart/CartManager.h"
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
  addCardScreens(directory);
  addWalletScreens(directory);
  connectBasketEngine();
}

void connectBasketEngine() {
  BasketSeam::shared().setRestoredBasketReceiver(
      [](const BasketSeam::Lines&, const std::optional<RestaurantDetailModel>&) {
        CartManager::shared().reloadStoredBasket();
      });
  BasketSeam::shared().setRestaurantIdSource([]() -> std::optional<std::int64_t> {
    const auto& cart = CartManager::shared();
    if (cart.arrCartItem.empty()) return std::nullopt;
    return cart.restaurant.get().id;
  });
}

}  // namespace yumbora
