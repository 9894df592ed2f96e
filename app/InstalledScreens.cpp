#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "app/ScreenDirectory.h"
#include "discovery/DiscoveryScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addDiscoveryScreens(directory);
}

}  // namespace yumbora
