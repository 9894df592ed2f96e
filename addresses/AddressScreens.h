#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// Adds the address area's screens to the directory, and sets the device's location service up from the
// program's options.
void addAddressScreens(ScreenDirectory& directory);

}  // namespace yumbora
