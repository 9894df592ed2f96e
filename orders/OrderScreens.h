#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The order screens: tracking ("OrderTrakingView", from its page and from a tapped push).
void addOrderScreens(ScreenDirectory& directory);

}  // namespace yumbora
