#include "restaurant/RestaurantScreens.h"

#include "app/ScreenDirectory.h"
#include "restaurant/RestaurantMenuView.h"

namespace yumbora {

void addRestaurantScreens(ScreenDirectory& directory) {
  directory.add("RestaurantMenuView", [](const Page& page) {
    const auto* payload = page.as<page::ExploreMenu>();
    return platform::ui::AnyView(RestaurantMenuView(payload ? payload->id : 0));
  });
}

}  // namespace yumbora
