#include "app/InstalledScreens.h"

#include "app/ScreenDirectory.h"

namespace yumbora {

void installScreens() {
  [[maybe_unused]] ScreenDirectory& directory = ScreenDirectory::shared();
  // Each area adds its screens here: addAccountScreens(directory); ...
}

}  // namespace yumbora
