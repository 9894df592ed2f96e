#include "discovery/DiscoveryScreens.h"

#include "discovery/ExploreView.h"
#include "discovery/FavouritesView.h"
#include "discovery/HomeContentView.h"
#include "discovery/RestaurantsListView.h"
#include "discovery/SearchUserPostCodeView.h"

namespace yumbora {

using platform::ui::AnyView;

void addDiscoveryScreens(ScreenDirectory& directory) {
  directory.add("HomeContentView", [](const Page&) { return AnyView(HomeContentView()); });
  directory.add("ExploreView", [](const Page&) { return AnyView(ExploreView()); });
  directory.add("FavouritesView", [](const Page&) { return AnyView(FavouritesView()); });
  directory.add("SearchUserPostCodeView", [](const Page& page) {
    if (const auto* lists = page.as<page::SearchRestaurants>())
      return AnyView(SearchUserPostCodeView(lists->arrCuisine, lists->arrRestaurantList));
    return AnyView(SearchUserPostCodeView({}, {}));
  });
  directory.add("RestaurantsListView", [](const Page& page) {
    if (const auto* list = page.as<page::RestaurantList>())
      return AnyView(RestaurantsListView(list->navigationTitle, list->isPopularRestarant, list->isNavigationBarHidden,
                                         list->restuarantDetails, list->arrCusiness, list->arrFavRestaurant,
                                         std::nullopt));
    if (const auto* cuisine = page.as<page::RestaurantsListByCuisine>())
      return AnyView(RestaurantsListView(cuisine->navigationTitle, false, cuisine->isNavigationBarHidden, {}, {}, {},
                                         cuisine->selectionCuisines));
    return AnyView(RestaurantsListView("Restaurants", false, false, {}, {}, {}, std::nullopt));
  });
}

}  // namespace yumbora
