#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// Adds the screens of finding a restaurant: the home and explore tabs, search, the restaurant list and the
// favourites.
void addDiscoveryScreens(ScreenDirectory& directory);

}  // namespace yumbora
