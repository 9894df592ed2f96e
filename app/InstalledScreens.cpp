#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "addresses/AddressScreens.h"
#include "app/ScreenDirectory.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addAddressScreens(directory);
}

}  // namespace yumbora
