// Changes the stored basket again and again, telling each finished change on standard output, until it
// is killed. Argument: the keyed defaults file.
#include <cstdio>

#include "cart/CartManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  platform::foundation::RunLoop::main().bindToCurrentThread();
  platform::foundation::UserDefaults::setStandardPath(argv[1]);
  auto& cart = yumbora::CartManager::shared();
  yumbora::RestaurantDetailModel restaurant;
  restaurant.id = 1;
  for (long change = 1;; ++change) {
    yumbora::RestaurantMenuModel item;
    item.id = change % 7 + 1;
    item.menuName = "Item";
    item.totalPrice = 2.5;
    item.itemPrice = 2.5;
    cart.addToCart(item, restaurant, change % 3 == 0);
    std::printf("%ld %lld\n", change, static_cast<long long>(cart.totalCartCount.get()));
    std::fflush(stdout);
  }
}
