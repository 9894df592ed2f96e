#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "app/ScreenDirectory.h"
#include "discovery/DiscoveryScreens.h"
#include "orders/OrderScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addDiscoveryScreens(directory);
  addOrderScreens(directory);
}

}  // namespace yumbora
