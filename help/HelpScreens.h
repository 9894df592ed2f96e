#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The help screens: help with its three question pages, the FAQ, and the become-a-partner introduction.
void addHelpScreens(ScreenDirectory& directory);

}  // namespace yumbora
