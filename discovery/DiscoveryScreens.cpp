/*
 * Fills the screen directory with builders for the discovery screens, keyed by route type for the
 * two tabs and by page case for the rest. The page builders for search and for the restaurant list
 * test which payload the page holds and hand its fields to the view. A page without the expected
 * payload still gets a screen, built from empty lists or fixed defaults.
 */
#include "discovery/DiscoveryScreens.h"

#include "discovery/ExploreView.h"
#include "discovery/FavouritesView.h"
#include "discovery/HomeContentView.h"
#include "discovery/RestaurantsListView.h"
#include "discovery/SearchUserPostCodeView.h"

namespace yumbora {

using platform::ui::AnyView;

void addDiscoveryScreens(ScreenDirectory& directory) {
  directory.add<route::HomeTab>([](const route::HomeTab&) { return AnyView(HomeContentView()); });
  directory.add<route::ExploreTab>([](const route::ExploreTab&) { return AnyView(ExploreView()); });
  directory.addPage(PageCase::favourites, [](const Page&) { return AnyView(FavouritesView()); });
  // Serves both search page cases; without the lists payload, search opens with no cuisines and no
  // restaurants.
  auto searchByPostcode = [](const Page& page) {
    if (const auto* lists = page.as<page::SearchRestaurants>())
      return AnyView(SearchUserPostCodeView(lists->arrCuisine, lists->arrRestaurantList));
    return AnyView(SearchUserPostCodeView({}, {}));
  };
  directory.addPage(PageCase::searchRestaurantsView, searchByPostcode);
  directory.addPage(PageCase::searchuserpostcode, searchByPostcode);
  // The by-cuisine payload supplies a title, a bar flag and the cuisine, so here the popular flag
  // is false and the three lists stay empty.
  auto restaurantsList = [](const Page& page) {
    if (const auto* list = page.as<page::RestaurantList>())
      return AnyView(RestaurantsListView(list->navigationTitle, list->isPopularRestarant, list->isNavigationBarHidden,
                                         list->restuarantDetails, list->arrCusiness, list->arrFavRestaurant,
                                         std::nullopt));
    if (const auto* cuisine = page.as<page::RestaurantsListByCuisine>())
      return AnyView(RestaurantsListView(cuisine->navigationTitle, false, cuisine->isNavigationBarHidden, {}, {}, {},
                                         cuisine->selectionCuisines));
    return AnyView(RestaurantsListView("Restaurants", false, false, {}, {}, {}, std::nullopt));
  };
  directory.addPage(PageCase::restaurantsListView, restaurantsList);
  directory.addPage(PageCase::restaurantList, restaurantsList);
}

}  // namespace yumbora
