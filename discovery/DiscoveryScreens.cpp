#include "discovery/DiscoveryScreens.h"

#include "discovery/HomeContentView.h"

namespace yumbora {

void addDiscoveryScreens(ScreenDirectory& directory) {
  directory.add("HomeContentView", [](const Page&) { return platform::ui::AnyView(HomeContentView()); });
}

}  // namespace yumbora
