/*
 * Shows what can be eaten near one address, either as a searchable cuisine grid or as a map over
 * restaurant cards. When the screen appears it clears the search, looks up an address and asks the
 * model for the nearby restaurants; the pages then draw from the model's lists. The segment index
 * picks the page, and selectSegment also drops the state that belongs to the page being entered.
 * Until cuisines arrive, a skeleton or a request for a location takes the place of both pages.
 */
#include "discovery/ExploreView.h"

#include "app/ScreenDirectory.h"
#include "discovery/AppBar.h"
#include "discovery/CategoryListView.h"
#include "discovery/DiscoveryRequests.h"
#include "discovery/DiscoverySkeletons.h"
#include "discovery/DiscoveryStyle.h"
#include "discovery/FavouriteAction.h"
#include "discovery/RestaurantCardView.h"
#include "discovery/RestaurantMapView.h"
#include "discovery/RestaurantMenuOpening.h"
#include "network/StoredValues.h"
#include "platform/foundation/Url.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/NotFoundView.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

// Segments run from 1 to 2, and the index tests stop a swipe at either end. A drag of 60 takes 2
// to 1 but leaves 1 alone; a drag of -60 takes 1 to 2 but leaves 2 alone.
int exploreSegmentAfterSwipe(int index, double translation) {
  if (translation > 50 && index != 1) return index - 1;
  if (translation < -50 && index != 2) return index + 1;
  return index;
}

// Both stored addresses are read before the loop starts, and the first that holds a value wins, so
// the order in the braces is the order of preference.
std::optional<AddressModel> exploreAddress() {
  for (const auto& stored : {StoredValues::currentAddress(), StoredValues::selectedAddress()})
    if (stored) return *stored;
  return std::nullopt;
}

// Choosing the segment already shown changes nothing, so a repeated tap keeps the typed search or
// the map pick. A real change starts the new page fresh: Cuisines with an empty search, Near You
// with no restaurant picked and so with its full list of cards.
void ExploreView::selectSegment(int segment) const {
  if (segment == index.get()) return;
  index.set(segment);
  if (segment == 1)
    searchText.set(std::string());
  else
    selectionMapRestaurant.set(std::nullopt);
}

AnyView ExploreView::cuisinesPage() const {
  auto vm = mainViewModel.object();
  auto navigation = coordinator.object();
  auto cuisines = cuisinesMatching(vm->arrCusines.get(), searchText.get());
  AnyView grid;
  if (!cuisines.empty()) {
    std::vector<AnyView> cells;
    for (const auto& cuisine : cuisines) {
      // An image text that does not parse as a URL gets the bundled placeholder on grey instead of
      // a remote load.
      AnyView picture = platform::foundation::Url::parse(cuisine.image)
                            ? AnyView(remote::RemoteImage(cuisine.image).resizable())
                            : AnyView(Image("no_preview").resizable()).background(colors::gray);
      cells.push_back(
          AnyView(ZStack({picture, AnyView(colors::black.opacity(0.35)),
                          AnyView(TextX{.text = cuisine.name, .textColor = colors::white, .font = theme::medium(20)})
                              .padding(Vertical)
                              .padding(Horizontal)}))
              .frame(170, 120)
              .clipShape(RoundedRectangle(16, CornerStyle::Continuous))
              .onTapGesture(
                  [navigation, cuisine] { navigation->push(Page::restaurantsListView(cuisine.name, false, cuisine)); })
              .accessibilityIdentifier("explore.cuisine." + std::to_string(cuisine.id))
              .id(cuisine.id));
    }
    grid = LazyVGrid({GridItem::flexible(), GridItem::flexible()}, {.alignment = Center}, cells)
               .padding(Vertical, 16)
               .padding(Bottom, 100);
  } else {
    grid = AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Oops! nothing found", theme::medium(18),
                                "Try another search or explore our featured option."))
               .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
               .padding(Top, 50)
               .accessibilityIdentifier("explore.nothing");
  }
  return VStack({.alignment = Center},
                {AnyView(SearchViews(searchText.binding(), "Search for cuisines", theme::regular(14), {}, false, [] {}))
                     .padding(EdgeInsets{10, 10, 5, 10})
                     .background(AnyView(colors::white).ignoresSafeArea())
                     .accessibilityIdentifier("explore.search"),
                 ScrollView(grid)});
}

// The spinner state goes to the one card whose id is in flight, while favouriteTapped turns away
// taps on the other hearts as well. The heart's action keeps just the id, because favouriteTapped
// looks up the favourite state at the moment of the tap.
AnyView ExploreView::restaurantCard(const RestaurantDetailModel& restaurant) const {
  auto vm = mainViewModel.object();
  auto navigation = coordinator.object();
  auto signIn = isLogingView;
  return AnyView(
             RestaurantCardView{.restuarantDetails = restaurant,
                                .arrFavRestaurant = vm->arrFavRestaurant.get(),
                                .arrCusiness = vm->arrCusines.get(),
                                .linkBtnAction = [vm, id = restaurant.id, signIn] { favouriteTapped(*vm, id, signIn); },
                                .heartBusy = vm->favouriteInFlight.get() == restaurant.id})
      .padding(2)
      .onTapGesture(restaurantMenuOpening(vm, navigation, restaurant))
      .id(restaurant.id);
}

AnyView ExploreView::nearYouPage() const {
  auto vm = mainViewModel.object();
  // The map stays empty until onAppear has stored an address. The region is centred on that
  // address and spans mapZooming degrees both ways, 0.1 at the start; a coordinate that
  // coordinateOrZero cannot use becomes 0.
  AnyView map = EmptyView();
  if (auto place = address.get()) {
    platform::maps::CoordinateRegion region{{coordinateOrZero(place->latitude), coordinateOrZero(place->longitude)},
                                            {mapZooming.get(), mapZooming.get()}};
    map = AnyView(MapView(region, vm->arrOriginalResturats.get(), std::nullopt, selectionMapRestaurant.binding()))
              .frame({.height = 244, .maxWidth = kInfinity})
              .clipShape(RoundedRectangle(16, CornerStyle::Continuous))
              .accessibilityIdentifier("explore.map");
  }
  std::vector<AnyView> cards;
  // A restaurant picked on the map narrows the list to its own card. The map writes the pick
  // through the binding it was given, so clearing that state brings the full list back.
  if (auto picked = selectionMapRestaurant.get())
    cards.push_back(restaurantCard(*picked));
  else
    for (const auto& restaurant : vm->arrOriginalResturats.get()) cards.push_back(restaurantCard(restaurant));
  return VStack({.alignment = Center},
                {VStack({.alignment = Center}, {map})
                     .overlay(
                         outline(RoundedRectangle(16, CornerStyle::Continuous), theme::darkTextColor().opacity(0.5), 1))
                     .padding(Bottom, 12),
                 ScrollView(
                     LazyVStack({.alignment = Center, .spacing = 12}, cards).padding(Bottom, 50).padding(Vertical, 10))
                     .accessibilityIdentifier("explore.nearYou.list")})
      .frame({.maxHeight = kInfinity})
      .padding(10)
      .background(theme::backgroundColor());
}

AnyView ExploreView::body() const {
  auto vm = mainViewModel.object();
  auto place = address;
  auto search = searchText;
  auto noAddress = addressMissing;
  const ExploreView self = *this;
  // The app bar writes through selectSegment rather than straight to the index, so that changing
  // the segment there also resets the search or the map pick.
  const Binding<int> segment([self] { return self.index.get(); }, [self](int which) { self.selectSegment(which); });
  AnyView pages;
  // The model's cuisines decide whether either page can show. While there are none, both segments
  // show the same thing: the location request if the last lookup found no address, otherwise the
  // skeleton.
  if (vm->arrCusines.get().empty()) {
    pages = addressMissing.get()
                ? AnyView(NotFoundView(
                              {"ic_notAvailablerestaurant"}, "Where are you?", theme::fredoka(18),
                              "Choose a delivery address or share your location to explore the restaurants near you."))
                      .padding(Top, 40)
                      .accessibilityIdentifier("explore.noLocation")
                : AnyView(ExploreShimmerView{});
  } else {
    pages = index.get() == 1 ? cuisinesPage() : nearYouPage();
  }
  return VStack({.alignment = Center}, {AnyView(AppBar("Cuisines", "Near You", segment)).padding(Top, 30),
                                        pages.frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                            .background(AnyView(theme::backgroundColor()).ignoresSafeArea())})
      .onAppear([search] { search.set(std::string()); })
      .onAppear([vm, place, noAddress] {
        auto found = exploreAddress();
        // Set on both outcomes, so a later appearance that finds an address takes the location
        // request away again. Without an address the function stops here and no request is sent.
        noAddress.set(!found);
        if (!found) return;
        place.set(*found);
        vm->fetchNearbyRestaurants(found->zipcode, coordinateOrZero(found->latitude),
                                   coordinateOrZero(found->longitude));
      })
      .navigationBarBackButtonHidden(true)
      .fullScreenCover(isLogingView.binding(), [] { return ScreenDirectory::shared().make(route::SignIn{}); })
      .accessibilityIdentifier("ExploreView");
}

}  // namespace yumbora
