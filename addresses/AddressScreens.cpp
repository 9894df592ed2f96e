#include "addresses/AddressScreens.h"

#include "addresses/LocationManager.h"

namespace yumbora {

void addAddressScreens([[maybe_unused]] ScreenDirectory& directory) { configureDeviceLocation(); }

}  // namespace yumbora
