#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The order screens: tracking, the order history, the receipt, the review sheet and page, a restaurant's reviews.
void addOrderScreens(ScreenDirectory& directory);

}  // namespace yumbora
