/*
 * Shows a searchable list of restaurant cards and keeps two view models in step. The list's own
 * model fetches restaurants and favourite ids, while the home model holds the ids the hearts show
 * and carries out favourite changes. On appearing, the screen seeds the hearts and starts a fetch;
 * each later answer copies its ids to the home model. A card's tap pushes the menu page, and its
 * heart goes to the favourite action.
 */
#include "discovery/RestaurantsListView.h"

#include "app/ScreenDirectory.h"
#include "discovery/DiscoveryStyle.h"
#include "discovery/FavouriteAction.h"
#include "discovery/RestaurantCardView.h"
#include "platform/ui/UI.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/SearchViews.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

// Called on each run of body, so the result follows the current search text. Both possible sources
// go in, together with the flag that tells which kind of list this is.
std::vector<RestaurantDetailModel> RestaurantsListView::filteredRestaurants() const {
  return listedRestaurants(isPopularRestarant, restuarantDetails, viewModel->arrOriginalResturats.get(),
                           searchText.get());
}

AnyView RestaurantsListView::body() const {
  // The closures below capture these locals instead of the view, so they stay usable after body
  // returns.
  auto list = viewModel.object();
  auto favourites = homeVm.object();
  auto navigation = coordinator.object();
  auto signIn = isLogingView;
  // With no cuisine chosen, the fetch below is called with 0.
  const auto cuisineId = selectedCusines ? selectedCusines->id : 0;
  const auto handedIn = arrFavRestaurant;
  const auto shown = filteredRestaurants();
  // The popular list uses the catalogue handed in, the other one the catalogue its view model
  // holds. The cards and the menu page both get this choice.
  const auto cuisines = isPopularRestarant ? arrCusiness : list->arrCusines.get();

  std::vector<AnyView> column;
  auto mode = presentationMode.get();
  if (!isNavigationBarHidden)
    column.push_back(
        AnyView(HeaderView(HeaderTypes::normal, navigationTitle, [mode] { mode.dismiss(); })).padding(Horizontal, 10));
  column.push_back(AnyView(SearchViews(searchText.binding(),
                                       isPopularRestarant ? "Search for Popular Restaurants" : "Search for Restaurants",
                                       theme::regular(14), {}, false, [] {}))
                       .padding(Horizontal, 10)
                       .accessibilityIdentifier("restaurants.search"));
  // The choice rests on two facts: whether any restaurant is left to show and whether a fetch is
  // running. An empty answer and a search text that matches nothing look the same here.
  switch (restaurantListContent(!shown.empty(), list->inProgress.get())) {
    case RestaurantListContent::rows: {
      std::vector<AnyView> rows;
      for (const auto& restaurant : shown) {
        // The id in flight is compared with this card's, so a pending change blocks one heart and
        // leaves the others usable.
        rows.push_back(
            AnyView(RestaurantCardView{.restuarantDetails = restaurant,
                                       .arrFavRestaurant = favourites->arrFavRestaurant.get(),
                                       .arrCusiness = cuisines,
                                       .linkBtnAction = [favourites, id = restaurant.id,
                                                         signIn] { favouriteTapped(*favourites, id, signIn); },
                                       .heartBusy = favourites->favouriteInFlight.get() == restaurant.id})
                .onTapGesture([navigation, id = restaurant.id, distance = restaurant.distance,
                               charge = restaurant.deliveryCharges, cuisines] {
                  navigation->push(Page::exploremenu({.id = id,
                                                      .distance = distanceText(distance),
                                                      .deliveryCharge = charge,
                                                      .arrCusiness = cuisines,
                                                      .isFromLoadMore = false}));
                })
                .padding(2)
                .id(restaurant.id));
      }
      column.push_back(
          ScrollView(ScrollOptions{.showsIndicators = false}, LazyVStack({.alignment = Center}, rows).padding(10))
              .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
              .accessibilityIdentifier("restaurants.list"));
      break;
    }
    case RestaurantListContent::spinner:
      column.push_back(ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                               ProgressView().tint(theme::mainColor()).scaleEffect(2)})
                           .accessibilityIdentifier("restaurants.loading"));
      break;
    case RestaurantListContent::empty:
      column.push_back(
          ScrollView(ScrollOptions{.showsIndicators = false},
                     AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Not Found!", theme::fredoka(18),
                                          "There doesn't seem to be any restaurants available in you area"))
                         .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                         .padding(Top, 50))
              .accessibilityIdentifier("restaurants.empty"));
      break;
  }
  // Closing the alert writes false back to showError, so the next error can raise it again. The
  // sign-in cover follows isLogingView, the state also handed to the hearts' action.
  return ZStack({VStack({.alignment = Center, .spacing = 10}, column)})
      .onAppear([list, favourites, cuisineId, handedIn] {
        // The handed-in ids only fill a home model that has none, so they cannot overwrite newer
        // ones if the screen appears again.
        if (favourites->arrFavRestaurant.get().empty() && !handedIn.empty()) favourites->arrFavRestaurant = handedIn;
        // This runs for the popular list too, whose hearts also take their ids from the answer.
        list->fetchRestaurants(cuisineId);
      })
      // Each answer of the list brings the favourite ids the hearts show.
      .onChange<int>(list->answers.get(),
                     [list, favourites](const int&) { favourites->arrFavRestaurant = list->arrFavRestaurant.get(); })
      .background(AnyView(colors::white).ignoresSafeArea())
      .navigationBarBackButtonHidden(true)
      .alert("Yumobra",
             Binding<bool>([favourites] { return favourites->showError.get(); },
                           [favourites](bool shown) { favourites->showError = shown; }),
             {AlertButton{.title = "Ok"}}, favourites->errorMessage.get())
      .fullScreenCover(isLogingView.binding(), [] { return ScreenDirectory::shared().make(route::SignIn{}); })
      .accessibilityIdentifier("RestaurantsListView");
}

}  // namespace yumbora
