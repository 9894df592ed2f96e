#include "app/InstalledScreens.h"

#include "account/AccountScreens.h"
#include "app/ScreenDirectory.h"

namespace yumbora {

void installScreens() {
  ScreenDirectory& directory = ScreenDirectory::shared();
  addAccountScreens(directory);
}

}  // namespace yumbora
