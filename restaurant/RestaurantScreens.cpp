/*
 * Registers the builders that turn a page or route value into the menu, business information and
 * add-ons screens, so that callers can open them through the directory without including their
 * views.
 */
#include "restaurant/RestaurantScreens.h"

#include "app/ScreenDirectory.h"
#include "restaurant/AddonsSheetView.h"
#include "restaurant/BusinessInfoSheetView.h"
#include "restaurant/RestaurantMenuView.h"

namespace yumbora {

// The builders capture nothing from this call. It has to run before one of these screens is
// requested.
void addRestaurantScreens(ScreenDirectory& directory) {
  using platform::ui::AnyView;
  directory.addPage(PageCase::exploremenu, [](const Page& page) {
    const auto* payload = page.as<page::ExploreMenu>();
    // A page without an ExploreMenu payload still yields a view, opened with restaurant id 0.
    if (!payload) return AnyView(RestaurantMenuView(0));
    return AnyView(RestaurantMenuView(MenuOpening{.restaurantId = payload->id,
                                                  .distance = payload->distance,
                                                  .deliveryCharges = payload->deliveryCharge,
                                                  .isFromLoadMore = payload->isFromLoadMore}));
  });
  // The view takes the cuisines before the load failure, the reverse of the order in which the
  // menu fills the route.
  directory.add<route::BusinessInfoSheet>([](const route::BusinessInfoSheet& sheet) {
    return AnyView(BusinessInfoSheetView(sheet.restaurant, sheet.reviews, sheet.cuisines, sheet.reviewsLoadFailure));
  });
  directory.add<route::AddonsSheet>([](const route::AddonsSheet& sheet) {
    return AnyView(AddonsSheetView(sheet.restaurant, sheet.item, sheet.added));
  });
}

}  // namespace yumbora
