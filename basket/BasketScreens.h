#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The basket, checkout and order-completed pages, and the badge count the tab shell shows.
void addBasketScreens(ScreenDirectory& directory);

}  // namespace yumbora
