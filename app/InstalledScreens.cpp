#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "app/ScreenDirectory.h"
#include "restaurant/RestaurantScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addRestaurantScreens(directory);
}

}  // namespace yumbora
