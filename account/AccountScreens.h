#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// Adds the account area's screens to the directory.
void addAccountScreens(ScreenDirectory& directory);

}  // namespace yumbora
