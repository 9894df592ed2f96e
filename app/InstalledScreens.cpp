/*
 * Fills the shared screen directory with the account and basket screens, one call for each area.
 */
#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "app/ScreenDirectory.h"
#include "basket/BasketScreens.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
  addBasketScreens(directory);
}

}  // namespace yumbora
