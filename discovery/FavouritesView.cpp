/*
 * Lists the diner's favourites and lets them be removed or opened. On appearing it asks the model
 * for nearby data and the favourites, and the body then picks a skeleton, the cards or an empty
 * notice from the model's state. A heart goes straight to removal, since a restaurant listed here
 * is already a favourite. The local flag isLoadingFalse decides whether loading may replace the
 * cards with the skeleton.
 */
#include "discovery/FavouritesView.h"

#include "discovery/DiscoverySkeletons.h"
#include "discovery/DiscoveryStyle.h"
#include "discovery/RestaurantCardView.h"
#include "platform/ui/UI.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

AnyView FavouritesView::body() const {
  auto vm = favouritesVM.object();
  auto navigation = coordinator.object();
  auto loadingShown = isLoadingFalse;
  AnyView content;
  // Both flags must be true for the skeleton. isLoadingFalse is true when the screen appears and
  // turns false once a heart is tapped, so loading that follows a removal leaves the remaining
  // cards in view instead of flashing placeholders.
  if (vm->favouritesLoading.get() && isLoadingFalse.get()) {
    content = FavouritesShimmerView{};
  } else if (!vm->arrRestaurantList.get().empty()) {
    std::vector<AnyView> cards;
    for (const auto& favourite : vm->arrRestaurantList.get()) {
      // The closures below run long after this loop pass, so they capture a copy of the restaurant
      // and not a reference into the list.
      const auto restaurant = favourite.restaurant;
      cards.push_back(AnyView(RestaurantCardView{.restuarantDetails = restaurant,
                                                 .arrFavRestaurant = vm->arrFavRestaurant.get(),
                                                 .arrCusiness = vm->arrCusines.get(),
                                                 .linkBtnAction =
                                                     [vm, restaurant, loadingShown] {
                                                       // While one change is in flight a further tap does
                                                       // nothing at all. The check comes first, so such a
                                                       // tap does not touch the skeleton flag either.
                                                       if (vm->favouriteInFlight.get()) return;
                                                       vm->removeFavouriteRestaurant(restaurant);
                                                       vm->isFavourites = false;
                                                       loadingShown.set(false);
                                                     },
                                                 .heartBusy = vm->favouriteInFlight.get() == restaurant.id})
                          .onTapGesture([vm, navigation, restaurant] {
                            navigation->push(Page::exploremenu({.id = restaurant.id,
                                                                .distance = distanceText(restaurant.distance),
                                                                .deliveryCharge = restaurant.deliveryCharges,
                                                                .arrCusiness = vm->arrCusines.get(),
                                                                .isFromLoadMore = false}));
                          })
                          .id(restaurant.id));
    }
    content = VStack({.alignment = Center}, cards).accessibilityIdentifier("favourites.list");
  } else {
    content = VStack({Spacer().frame(std::nullopt, 100),
                      // Favourites that could not load say why, rather than that there are none.
                      NotFoundView({"ic_foundblank"}, "", theme::fredoka(18),
                                   !vm->favouritesLoadFailure.get().empty()
                                       ? vm->favouritesLoadFailure.get()
                                       : "Seems like you haven\u2019t added any restaurant in your favourite list.")})
                  .accessibilityIdentifier("favourites.empty");
  }
  auto mode = presentationMode.get();
  return VStack({.alignment = Center},
                {AnyView(HeaderView(HeaderTypes::normal, "My Favourites", [mode] { mode.dismiss(); }))
                     .padding(Horizontal, 10),
                 ScrollView(ScrollOptions{.showsIndicators = false},
                            VStack({.alignment = Center}, {content})
                                .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                .padding(10))
                     .refreshable([vm] { vm->fetchFavouriteRestaurants(); })
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea())})
      .navigationBarBackButtonHidden(true)
      .onAppear([vm, loadingShown] {
        // Set before the requests start, so that a return to this screen after a removal shows the
        // skeleton again while loading.
        loadingShown.set(true);
        vm->fetchNearbyForSelectedAddress();
        vm->fetchFavouriteRestaurants();
      })
      .alert("Yumobra",
             Binding<bool>([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; }),
             {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .accessibilityIdentifier("FavouritesView");
}

}  // namespace yumbora
