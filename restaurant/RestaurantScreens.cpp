#include "restaurant/RestaurantScreens.h"

#include "app/ScreenDirectory.h"
#include "restaurant/RestaurantMenuView.h"

namespace yumbora {

void addRestaurantScreens(ScreenDirectory& directory) {
  directory.add("RestaurantMenuView", [](const Page& page) {
    const auto* payload = page.as<page::ExploreMenu>();
    if (!payload) return platform::ui::AnyView(RestaurantMenuView(0));
    return platform::ui::AnyView(RestaurantMenuView(MenuOpening{.restaurantId = payload->id,
                                                                .distance = payload->distance,
                                                                .deliveryCharges = payload->deliveryCharge,
                                                                .isFromLoadMore = payload->isFromLoadMore}));
  });
}

}  // namespace yumbora
