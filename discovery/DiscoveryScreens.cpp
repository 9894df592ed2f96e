#include "discovery/DiscoveryScreens.h"

namespace yumbora {

void addDiscoveryScreens([[maybe_unused]] ScreenDirectory& directory) {}

}  // namespace yumbora
