/*
 * Builds the home tab from one model: banners, cuisine chips, popular and full restaurant lists,
 * and a card for the last order. Appearing, pulling down and retrying all go through refreshHome,
 * which clears the filters and loads for the stored address; chips, picker and filter sheet
 * instead change the model's filter values and call applySortAndFilter. The body shows the lists
 * when the unfiltered restaurant list has entries, and otherwise a view chosen by the load state.
 * Sheets, alerts and covers are attached last in withPresentations, where each is opened by its
 * own state.
 */
#include "discovery/HomeContentView.h"

#include <algorithm>

#include "app/ScreenDirectory.h"
#include "cart/CartManager.h"
#include "discovery/CategoryListView.h"
#include "discovery/CuisinesRowView.h"
#include "discovery/DiscoveryRequests.h"
#include "discovery/DiscoverySkeletons.h"
#include "discovery/DiscoveryStyle.h"
#include "discovery/FavouriteAction.h"
#include "discovery/RestaurantCardView.h"
#include "discovery/RestaurantMenuOpening.h"
#include "discovery/SortAndFilterView.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Buttons.h"
#include "ui/CustomAlertView.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace discovery_style;

namespace {

// Part of the distance between neighbouring banners, as a share of the row's width; the card's own
// offset adds the rest.
constexpr double kBannerStep = 0.89;
const std::string kNotFoundDescription = "There doesn\u2019t seem to be any restaurants available";

// With the address "A", the zipcode "Z" and the separator ", " this gives "A, Z"; with an empty
// address it gives just "Z", so no separator is left at the front.
std::string headerText(const AddressModel& address, const std::string& separator) {
  return address.address.empty() ? address.zipcode : address.address + separator + address.zipcode;
}

// Covers the values set in the filter sheet. Chosen cuisines are not among them, so picking a
// cuisine chip leaves the filter button in its plain look.
bool filterIsNeutral(const HomeViewModel& vm) {
  return vm.selectRating.get() == 0 && vm.selectSort.get().empty() && vm.selectDistanc.get() == 0 &&
         vm.selectFilter.get().empty();
}

// The parameter type turns a concrete view into an AnyView, which lets the sheet builders return
// that type.
AnyView sheetContent(const AnyView& content) { return content; }

SheetOptions homeSheet() { return SheetOptions{.detents = {Detent::fraction(0.89)}, .cornerRadius = 25}; }

}  // namespace

// A drag to the left goes on and a drag to the right goes back, one page at a time. With a width
// of 390 and a translation of -39 the threshold is about -0.1, and -39 is below 0.1, so page 0 of
// 3 becomes 1. The result is held between 0 and count - 1: page 2 of 3 stays 2, and a count of 0
// gives 0 because the outer max has the last word.
int bannerPageAfterDrag(int current, int count, double translation, double width) {
  const double threshold = translation / (width + 0.3);
  platform::foundation::logLine("ranslation width: " + platform::foundation::doubleText(translation) +
                                " and offset :" + platform::foundation::doubleText(threshold));
  if (translation < -threshold) return std::max(0, std::min(count - 1, current + 1));
  if (translation > threshold) return std::max(0, current - 1);
  return current;
}

// Gives the text under the restaurant's name on the last-order card, such as "Delivery Order
// Pending". A status outside these three leaves that line empty, although the card itself still
// shows.
std::string lastOrderStatusLine(const std::string& status) {
  if (status == "Pending" || status == "Accepted" || status == "Delivered") return "Delivery Order " + status;
  return {};
}

// A review rating of 0 counts as not yet rated. The button's action in lastOrderCard makes the
// same distinctions, so a change to these cases must be made there too.
std::string lastOrderButtonTitle(const OrderModel& order) {
  if (order.status == "Delivered") return order.review.rating == 0 ? "Add Rating" : "View Details";
  return "View Order";
}

// The offset here works together with the one set in bannerSection. With a row 400 wide, the
// current card sits at 10. The next gets 20 + 10 here and 356 there, so it sits at 386, which
// makes the step between cards 376. Changing either factor changes the gap between neighbours.
AnyView CarsolCardView1::body() const {
  const double cardWidth = 0.9 * kDeviceWidth;
  AnyView picture = imageUrl ? AnyView(remote::RemoteImage(*imageUrl).resizable().scaledToFill())
                                   .frame(cardWidth, 150)
                                   .clipShape(theme::cardShape())
                             : Image("no_preview").resizable().scaledToFill().clipShape(theme::cardShape());
  return VStack({.alignment = Center},
                {AnyView(RoundedRectangle(16, CornerStyle::Continuous).fill(colors::black.opacity(0.08)))
                     .overlay(picture, alignment::bottomLeading)
                     .frame(cardWidth, 150)})
      .offset((width - 0.9 * width) * 0.5 * (index - currentIndex) + 10, 0);
}

// Reads the stored address afresh on each call, so an address changed elsewhere is picked up. The
// header text is set before the request goes out and so does not wait for the answer. With no
// stored address, no request is sent.
void HomeContentView::loadRestaurantsForSelectedAddress() const {
  auto stored = StoredValues::selectedAddress();
  if (!stored) {
    // Nothing to look near: the diner is asked for an address rather than left on the placeholders.
    isAddressSelected.set(true);
    return;
  }
  address.set(headerText(*stored, ", "));
  mainVM->fetchNearbyRestaurants(stored->zipcode, coordinateOrZero(stored->latitude),
                                 coordinateOrZero(stored->longitude));
}

// The flag is set at once, and the reset is queued on the main queue and runs after this call has
// returned. The closure holds a copy of the screen because it outlives the call; a captured this
// could point to a view value that is gone by then.
void HomeContentView::refreshHome() const {
  mainVM->isRefreshing = true;
  const HomeContentView self = *this;
  platform::foundation::DispatchQueue::main().async([self] { self.resetFiltersAndReload(); });
}

// The five values are cleared before applySortAndFilter, so that it works from neutral settings
// and not from a mix of old and new ones. Since refreshHome leads here, pulling down, retrying and
// coming back to the tab all drop the diner's chosen cuisines and filters.
void HomeContentView::resetFiltersAndReload() const {
  auto& vm = mainVM.get();
  vm.arrSelectedCusines = std::set<std::int64_t>{};
  vm.selectSort = std::string();
  vm.selectDistanc = 0.0;
  vm.selectRating = 0.0;
  vm.selectFilter = std::vector<std::string>{};
  vm.applySortAndFilter();
  loadRestaurantsForSelectedAddress();
}

// On reset the values passed in are ignored and the neutral ones stored. The chosen cuisines are
// left as they are in both cases, so a reset in the filter sheet clears less than a refresh does.
void HomeContentView::didApplySortAndFilter(const std::string& sort, const std::vector<std::string>& filters,
                                            bool reset, double distance, double rating) const {
  auto& vm = mainVM.get();
  vm.selectSort = reset ? std::string() : sort;
  vm.selectDistanc = reset ? 0.0 : distance;
  vm.selectRating = reset ? 0.0 : rating;
  vm.selectFilter = reset ? std::vector<std::string>{} : filters;
  vm.applySortAndFilter();
}

namespace {

// The home screen as the cuisine picker's delegate.
struct HomeCuisineChoice : CategoryListViewDelegate {
  // Keeps its own copy of the screen, so the picker can call back without relying on the view
  // value that opened it.
  explicit HomeCuisineChoice(HomeContentView screen) : screen(std::move(screen)) {}
  void didSelectCuisines() override { screen.didSelectCuisines(); }
  HomeContentView screen;
};

}  // namespace

// The picker is given a binding that writes the chosen ids into the model, so what remains to be
// done here is to filter again.
void HomeContentView::didSelectCuisines() const { mainVM->applySortAndFilter(); }

// A cart handed to the view takes precedence over the shared one. The cart calls in this code go
// through here, so they act on the same cart.
CartManager& HomeContentView::cart() const { return cartVM ? *cartVM : CartManager::shared(); }

// The alert serves two questions. The flag read here is the one confirmCustomAlert branches on,
// which keeps the wording and the action in step.
std::string HomeContentView::customAlertMessage() const {
  return std::string("Are you sure you want to ") +
         (isLastOrderCloseAlert.get() ? "dismiss order popup?" : "clear basket?");
}

// When the flag is off, confirming empties the basket. When it is on, confirming hides the
// last-order card, in two places: the state hides it now, and the stored flag keeps it hidden
// later, even if a new order number sets the state to true again. Without an order number there is
// nothing to dismiss, and both stay as they are.
void HomeContentView::confirmCustomAlert() const {
  if (!isLastOrderCloseAlert.get()) {
    cart().clearCart();
    return;
  }
  if (mainVM->lastOrderDetail.orderNo.empty()) return;
  isLastOrderAvailable.set(false);
  platform::foundation::UserDefaults::standard().set(StoredKey::isLastOrderShowUp, false);
}

// Reloads only if the address differs from the one in the header. Both spellings must be compared,
// because loadRestaurantsForSelectedAddress writes "A, Z" while this function writes "A,Z"; with
// one test alone, closing the sheet on an unchanged address could start a needless load. Filters
// are kept here, unlike in a refresh.
void HomeContentView::addressSheetClosed() const {
  auto stored = StoredValues::selectedAddress();
  if (!stored) return;
  std::string shown = headerText(*stored, ",");
  if (shown == address.get() || headerText(*stored, ", ") == address.get()) return;
  address.set(shown);
  // Emptying the list makes the body leave the old address's restaurants and show the view for the
  // load state until new ones arrive.
  mainVM->arrOriginalResturats = std::vector<RestaurantDetailModel>{};
  mainVM->fetchNearbyRestaurants(stored->zipcode, coordinateOrZero(stored->latitude),
                                 coordinateOrZero(stored->longitude));
}

AnyView HomeContentView::header() const {
  auto selected = isAddressSelected;
  auto navigation = coordinator.object();
  return HStack({.alignment = Center, .spacing = 16},
                {HStack({.alignment = Center, .spacing = 5},
                        {AnyView(ButtonTextWithIconX{.text = address.get(),
                                                     .textColor = colors::black,
                                                     .font = theme::fredoka(15),
                                                     .icon = Image("ic_home_location"),
                                                     .backgroundColor = colors::clear,
                                                     .action = [selected] { selected.set(true); }})
                             .layoutPriority(1)
                             .accessibilityIdentifier("home.address"),
                         Image("ic_down_arrow").resizable().frame(15, 15), Spacer()}),
                 AnyView(RoundedButton{.imageName = {"ic_notification"},
                                       .backgroundColor = theme::backgroundColor(),
                                       .size = 42,
                                       .buttonPressed =
                                           [navigation] { navigation->push(Page::plain(PageCase::notificationView)); }})
                     .frame(40, 40)
                     .background(theme::backgroundColor())
                     .clipShape(RoundedRectangle(20, CornerStyle::Continuous))
                     .accessibilityIdentifier("home.notifications")})
      .padding(EdgeInsets{10, 10, 10, 10});
}

AnyView HomeContentView::searchRow() const {
  auto vm = mainVM.object();
  auto navigation = coordinator.object();
  auto filter = isLinkeToFilter;
  // One value decides the icon's colour, its background and the accessibility identifier, so the
  // three cannot disagree.
  const bool neutral = filterIsNeutral(*vm);
  AnyView field =
      HStack({.alignment = Center, .spacing = 8},
             {Image("ic_searchicon").foregroundColor(colors::gray), TextX{.text = "Search for Restaurants, Cuisines",
                                                                          .textColor = theme::subdarkTextColor(),
                                                                          .font = theme::regular(14)}})
          .frame({.maxWidth = kInfinity, .maxHeight = 50, .alignment = alignment::leading})
          .padding(Horizontal, 20)
          .background(theme::backgroundColor())
          .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
          .onTapGesture([vm, navigation] {
            // The lists are read at the tap, so search receives what the model holds then and not
            // what it held when the row was drawn.
            navigation->push(Page::searchRestaurantsView(vm->arrCusines.get(), vm->arrOriginalResturats.get()));
          })
          .accessibilityIdentifier("home.search");
  AnyView button = Button(Image("ic_filter")
                              .renderingMode(RenderingMode::Template)
                              .foregroundColor(neutral ? theme::mainColor() : colors::white)
                              .frame(50, 50)
                              .background(neutral ? colors::clear : theme::mainColor())
                              .clipShape(Circle()),
                          [filter] { filter.set(true); })
                       .accessibilityIdentifier(neutral ? "home.filter" : "home.filter.active");
  return HStack({.alignment = Center}, {field, button}).padding(EdgeInsets{0, 10, 12, 10});
}

AnyView HomeContentView::bannerSection() const {
  auto vm = mainVM.object();
  const auto banners = vm->arrBanners.get();
  const int count = int(banners.size());
  const int current = currentBanerPage.get();
  // Until the model has cuisines, the banners are drawn as placeholder pictures, without page
  // offsets. The number of cards and dots follows the banner list in both cases.
  const bool placeholders = vm->arrCusines.get().empty();
  auto page = currentBanerPage;
  AnyView pages =
      GeometryReader([banners, count, current, placeholders, page](const GeometryProxy& proxy) {
        const double width = proxy.size.width;
        std::vector<AnyView> cards;
        for (int i = 0; i < count; ++i) {
          if (placeholders) {
            cards.push_back(
                Image("no_preview").resizable().scaledToFill().frame(300, 120).clipShape(theme::cardShape()));
          } else {
            cards.push_back(AnyView(CarsolCardView1{.imageUrl = banners[std::size_t(i)].imagURL,
                                                    .index = i,
                                                    .width = width,
                                                    .currentIndex = current})
                                .offset((i - current) * width * kBannerStep, 0)
                                .id(i));
          }
        }
        return ZStack({.alignment = alignment::center}, std::move(cards))
            .frame(width, 150)
            .contentShape(Rectangle())
            .gesture(DragGesture(10).along(Axis::Horizontal).onEnded([page, count, width](const DragValue& drag) {
              // The page is read again when the drag ends, not taken from the captured current, so
              // a page change since this view was built is counted. The count and the width do
              // come from the build.
              withAnimation([&] { page.set(bannerPageAfterDrag(page.get(), count, drag.translation.x, width)); });
            }));
      })
          .frame({.height = 150})
          .accessibilityIdentifier("home.banners");
  std::vector<AnyView> dots;
  for (int i = 0; i < count; ++i)
    dots.push_back(AnyView(Capsule().fill(i == current ? theme::mainColor() : colors::gray.opacity(0.5)))
                       .frame(i == current ? 20 : 8, 8)
                       .id(i));
  return VStack({.alignment = Center, .spacing = 0},
                {pages.padding(10), HStack({Spacer(), HStack(dots), Spacer()})
                                        .padding(EdgeInsets{0, 10, 10, 10})
                                        .accessibilityIdentifier("home.banner.page." + std::to_string(current))});
}

AnyView HomeContentView::cuisinesBlock() const {
  auto vm = mainVM.object();
  auto picker = isLinkToCategoryList;
  std::vector<AnyView> chips;
  for (const auto& cuisine : vm->arrCusines.get()) {
    const bool selected = vm->arrSelectedCusines.get().contains(cuisine.id);
    const auto id = cuisine.id;
    chips.push_back(AnyView(CuisinesRowView{.items = cuisine,
                                            .isSelected = selected,
                                            .onTapped =
                                                [vm, id] {
                                                  // erase returns how many ids it removed, so one
                                                  // expression switches the chip: from {3}, tapping 3
                                                  // gives {} and tapping 5 gives {3, 5}. The filter
                                                  // must run after the change, or the lists would
                                                  // still follow the old choice.
                                                  vm->arrSelectedCusines.modify([id](std::set<std::int64_t>& set) {
                                                    if (!set.erase(id)) set.insert(id);
                                                  });
                                                  vm->applySortAndFilter();
                                                }})
                        .id(cuisine.id));
  }
  return VStack(
             {.alignment = Leading, .spacing = 10},
             {HStack(
                  {.alignment = Center},
                  {AnyView(TextX{.text = "Browse By Cuisines", .textColor = colors::black, .font = theme::medium(20)})
                       .lineLimit(1)
                       .layoutPriority(1),
                   Spacer(),
                   AnyView(TextX{.text = "See All", .textColor = theme::mainColor(), .font = theme::medium(16)})
                       .onTapGesture([picker] { picker.set(true); })
                       .accessibilityIdentifier("home.cuisines.seeAll")})
                  .padding(Horizontal, 10),
              ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                         HStack({.alignment = Center, .spacing = 16}, chips))
                  .frame({.height = 102})
                  .padding(Horizontal, 10)})
      .padding(Vertical)
      .background(colors::white);
}

AnyView HomeContentView::restaurantCard(const RestaurantDetailModel& restaurant, bool popular) const {
  auto vm = mainVM.object();
  auto navigation = coordinator.object();
  auto signIn = isLogingView;
  // The taps keep only what they send: the heart the restaurant's id, the card its id, distance and charge.
  AnyView card =
      RestaurantCardView{.restuarantDetails = restaurant,
                         .arrFavRestaurant = vm->arrFavRestaurant.get(),
                         .arrCusiness = vm->arrCusines.get(),
                         .linkBtnAction = [vm, id = restaurant.id, signIn] { favouriteTapped(*vm, id, signIn); },
                         .heartBusy = vm->favouriteInFlight.get() == restaurant.id};
  card = card.onTapGesture(restaurantMenuOpening(vm, navigation, restaurant));
  // Popular cards sit in a sideways scrolling row and need a fixed width; the cards of the full
  // list take theirs from the column.
  if (popular) card = card.frame(270, std::nullopt).padding(2);
  return card.id(restaurant.id);
}

AnyView HomeContentView::restaurantSections() const {
  auto vm = mainVM.object();
  auto navigation = coordinator.object();
  const auto& all = vm->arrFilterRestaurant.get();
  std::vector<AnyView> content;
  // This section is built only when the unfiltered list has entries, so an empty filtered list
  // means that restaurants were found but none is left to show. The search row and the cuisine
  // chips stay on screen, which lets the diner loosen the choice.
  if (all.empty()) {
    content.push_back(
        AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Not Found!", theme::fredoka(18), kNotFoundDescription))
            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
            .padding()
            .accessibilityIdentifier("home.notFound"));
  } else {
    auto popular = vm->popularRestaurants();
    if (!popular.empty()) {
      std::vector<AnyView> cards;
      for (const auto& restaurant : popular) cards.push_back(restaurantCard(restaurant, true));
      content.push_back(VStack(
          {.alignment = Leading, .spacing = 10},
          {HStack(
               {.alignment = Center},
               {AnyView(TextX{.text = "Popular Restaurants", .textColor = colors::black, .font = theme::semiBold(20)})
                    .lineLimit(1)
                    .layoutPriority(1),
                Spacer(),
                AnyView(TextX{.text = "See All", .textColor = theme::mainColor(), .font = theme::medium(16)})
                    .onTapGesture([vm, navigation] {
                      // The full page gets the unfiltered restaurants together with the popular
                      // flag, so the filters chosen on this screen do not shorten the list it is
                      // given.
                      navigation->push(Page::restaurantList({.navigationTitle = "Popular Restaurants",
                                                             .isPopularRestarant = true,
                                                             .isNavigationBarHidden = false,
                                                             .restuarantDetails = vm->arrOriginalResturats.get(),
                                                             .arrCusiness = vm->arrCusines.get(),
                                                             .arrFavRestaurant = vm->arrFavRestaurant.get()}));
                    })
                    .accessibilityIdentifier("home.popular.seeAll")})
               .padding(Vertical, 10),
           ScrollView(ScrollOptions{.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                      LazyHStack({.alignment = Center, .spacing = 16}, cards))
               .frame({.height = 294})
               .accessibilityIdentifier("home.popular")}));
    }
    std::vector<AnyView> rows{
        AnyView(TextX{.text = "All Restaurants", .textColor = colors::black, .font = theme::semiBold(20)})
            .padding(Vertical, 10)};
    for (const auto& restaurant : all) rows.push_back(restaurantCard(restaurant, false));
    content.push_back(LazyVStack({.alignment = Leading, .spacing = 10}, rows).accessibilityIdentifier("home.all"));
  }
  return VStack({.alignment = Center}, content).padding(Horizontal, 10).padding(Vertical, 20).padding(Bottom, 180);
}

AnyView HomeContentView::refreshIndicator() const {
  auto vm = mainVM.object();
  // The spinner lies over a list that is already there. When the list is empty, waitingOrEmpty
  // shows the loading state instead, so the two do not appear together.
  if (!vm->isRefreshing.get() || vm->arrOriginalResturats.get().empty()) return EmptyView();
  return ProgressView()
      .tint(theme::mainColor())
      .scaleEffect(1.5)
      .padding(10)
      .background(colors::white)
      .clipShape(Circle())
      .accessibilityIdentifier("home.refreshing");
}

AnyView HomeContentView::content() const {
  auto vm = mainVM.object();
  const HomeContentView self = *this;
  // The cuisines row shows once: in the flow while no cuisine is chosen, pinned under the top once one is.
  const bool pinned = !vm->arrSelectedCusines.get().empty();
  std::vector<AnyView> sections;
  // Without banners the section is left out altogether, so no blank strip or row of dots remains
  // at the top.
  if (!vm->arrBanners.get().empty()) sections.push_back(Section({bannerSection()}));
  std::vector<AnyView> lists;
  if (!pinned) lists.push_back(cuisinesBlock());
  lists.push_back(restaurantSections().background(AnyView(theme::backgroundColor()).ignoresSafeArea()));
  // The chips become the section's header when pinned, because the lazy stack pins section headers
  // only. Otherwise the header is an empty view and the chips are the first item of the section.
  // Adding them in both places would show them twice.
  sections.push_back(
      Section(lists, pinned ? cuisinesBlock().accessibilityIdentifier("home.cuisines.pinned") : AnyView()));
  return ScrollView(
             ScrollOptions{.showsIndicators = false},
             LazyVStack({.alignment = Leading, .spacing = 0, .pinnedViews = PinnedViews::SectionHeaders}, sections)
                 .frame({.maxWidth = kInfinity}))
      .refreshable([self] { self.refreshHome(); })
      .overlay(refreshIndicator().padding(Top, 10), alignment::top)
      .accessibilityIdentifier("home.content");
}

// Stands in for the lists while the unfiltered list is empty, and tells three reasons apart by the
// load state: still loading, loaded with no result, and failed. The last offers a button that
// takes the same path as pulling down.
AnyView HomeContentView::waitingOrEmpty() const {
  auto vm = mainVM.object();
  const HomeContentView self = *this;
  AnyView shown;
  switch (vm->nearbyLoad.get()) {
    case NearbyLoad::loading:
      shown = HomeShimmerView{};
      break;
    case NearbyLoad::loaded:
      shown =
          AnyView(NotFoundView({"ic_notAvailablerestaurant"}, "Not Found!", theme::fredoka(18), kNotFoundDescription))
              .accessibilityIdentifier("home.notFound");
      break;
    case NearbyLoad::failed:
      shown = VStack({.alignment = Center, .spacing = 16},
                     {NotFoundView({"ic_notAvailablerestaurant"}, "Something went wrong", theme::fredoka(18),
                                   "We could not load the restaurants near you. Pull down or try again."),
                      AnyView(ButtonX{.text = "Try again",
                                      .textColor = colors::white,
                                      .font = theme::semiBold(16),
                                      .height = 50,
                                      .action = [self] { self.refreshHome(); }})
                          .frame(160, 50)
                          .background(theme::mainColor())
                          .clipShape(RoundedRectangle(25))
                          .accessibilityIdentifier("home.retry")})
                  .accessibilityIdentifier("home.failed");
      break;
  }
  // The scroll view wraps all three cases because pulling down needs something to scroll; without
  // it a diner with no results could not refresh.
  return ScrollView(ScrollOptions{.showsIndicators = false}, shown.frame({.maxWidth = kInfinity}).padding(Top, 20))
      .refreshable([self] { self.refreshHome(); });
}

AnyView HomeContentView::lastOrderCard() const {
  auto vm = mainVM.object();
  auto navigation = coordinator.object();
  auto rating = isAddRatingViewPresent;
  auto alertShown = customAlertPopupView;
  auto closeAlert = isLastOrderCloseAlert;
  const OrderModel& order = vm->lastOrderDetail;
  AnyView logo = order.restaurant.logo.empty()
                     ? AnyView(Image("no_preview").resizable().frame(50, 50))
                     : AnyView(remote::RemoteImage(order.restaurant.logo).resizable().scaledToFit()).frame(50, 50);
  auto open = [vm, navigation, rating] {
    // The order is read again at the tap, so the action follows its status at that moment and not
    // the one the card was drawn with.
    const OrderModel& last = vm->lastOrderDetail;
    // Three ways out: a delivered order with a rating of 0 opens the review sheet, a delivered one
    // with a rating opens its receipt, and an order in some other status opens tracking. The
    // rating test must come before the plain delivered test, which would otherwise catch both.
    if (last.status == "Delivered" && last.review.rating == 0)
      rating.set(true);
    else if (last.status == "Delivered")
      navigation->push(Page::dinereceipt(last, last.id));
    else
      navigation->push(Page::orderTrackVview(last.id, last.restaurant, false));
  };
  return HStack({.alignment = Center},
                {logo,
                 VStack({.alignment = Leading, .spacing = 5}, {TextX{.text = order.restaurant.restaurantName,
                                                                     .textColor = theme::textColor(),
                                                                     .font = theme::medium(14)},
                                                               TextX{.text = lastOrderStatusLine(order.status),
                                                                     .textColor = theme::textColor(),
                                                                     .font = theme::regular(12)}}),
                 Spacer(),
                 AnyView(ButtonTextX{.text = lastOrderButtonTitle(order),
                                     .textColor = theme::mainColor(),
                                     .font = theme::medium(16),
                                     .showUnderLine = true,
                                     .action = open})
                     .accessibilityIdentifier("home.lastOrder.open"),
                 Spacer().frame(10, std::nullopt),
                 AnyView(Button(Image("ic_close").resizable().frame(15, 15),
                                [alertShown, closeAlert] {
                                  // The second flag makes the shared alert ask about the order
                                  // popup; without it, confirming would clear the basket.
                                  alertShown.set(true);
                                  closeAlert.set(true);
                                }))
                     .accessibilityIdentifier("home.lastOrder.close")})
      .padding(10)
      .frame({.maxWidth = kInfinity})
      .background(colors::white)
      .clipShape(RoundedRectangle(12))
      .shadow(colors::gray.opacity(0.3), 3)
      .padding(Horizontal, 10)
      .accessibilityIdentifier("home.lastOrder");
}

AnyView HomeContentView::lastOrderPager() const {
  // Both conditions must hold: the state, set once an order number arrives, and the stored flag,
  // which a dismissal turns off. Testing the state alone would bring a dismissed card back.
  if (!isLastOrderAvailable.get() || !platform::foundation::UserDefaults::standard().flag(StoredKey::isLastOrderShowUp))
    return EmptyView();
  // The overlay aligns the card with the bottom edge, and the offset then lifts it by 125 points
  // without changing the layout around it.
  return lastOrderCard().frame({.height = 90, .maxWidth = kInfinity}).offset(0, -125);
}

// Wraps the finished screen, so the presentations stay attached whichever content the body chose.
// The two bindings read and write the model directly: closing the error alert clears the model's
// own flag, and the picker's choice lands in the model's set.
AnyView HomeContentView::withPresentations(const AnyView& screen) const {
  auto vm = mainVM.object();
  const HomeContentView self = *this;
  Binding<bool> showError([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; });
  Binding<std::set<std::int64_t>> selection(
      [vm] { return vm->arrSelectedCusines.get(); },
      [vm](std::set<std::int64_t> ids) { vm->arrSelectedCusines = std::move(ids); });
  return screen
      .sheet(
          isAddressSelected.binding(), [] { return ScreenDirectory::shared().make(route::ChangeAddressSheet{}); },
          SheetOptions{.detents = {Detent::fraction(0.89)},
                       .cornerRadius = 25,
                       .onDismiss = [self] { self.addressSheetClosed(); }})
      .sheet(
          isLinkeToFilter.binding(),
          [vm, self] {
            // The sheet starts from the values now in the model, so it opens on the filters in
            // effect. Its answer comes back in another order than the starting values go in: sort,
            // filters, reset, distance, rating against rating, sort, filters, distance.
            return sheetContent(SortAndFilterView(
                [self](const std::string& sort, const std::vector<std::string>& filters, bool reset, double distance,
                       double rating) { self.didApplySortAndFilter(sort, filters, reset, distance, rating); },
                vm->selectRating.get(), vm->selectSort.get(), vm->selectFilter.get(), vm->selectDistanc.get()));
          },
          homeSheet())
      .sheet(
          isLinkToCategoryList.binding(),
          [vm, self, selection] {
            // The picker gets the chosen ids twice: as a binding, through which it can change
            // them, and as a plain set holding the choice at the time the sheet is built.
            return sheetContent(CategoryListView(std::make_shared<HomeCuisineChoice>(self), vm->arrCusines.get(),
                                                 selection, vm->arrSelectedCusines.get()));
          },
          homeSheet())
      .sheet(
          isAddRatingViewPresent.binding(),
          [vm] {
            const auto& order = vm->lastOrderDetail;
            return ScreenDirectory::shared().make(route::ReviewSheet{
                .selectedOrder = order, .restaurantName = order.restaurant.restaurantName, .isDismiss = true});
          },
          SheetOptions{.detents = {Detent::fraction(0.89)}, .cornerRadius = 24})
      .alert("Yumbora", showError, {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .fullScreenCover(
          customAlertPopupView.binding(),
          [self] {
            // The message is worked out when the cover is built and captured as text. The confirm
            // action reads the flag again when it runs, through confirmCustomAlert.
            return AnyView(CustomAlertView<>(
                "Alert", self.customAlertPopupView.binding(), self.logoutIMG.binding(), "Okay",
                [self] { self.confirmCustomAlert(); },
                [message = self.customAlertMessage()] {
                  return AnyView(TextX{.text = message,
                                       .textColor = theme::textColor(),
                                       .alignment = TextAlignment::Center,
                                       .font = theme::medium(16)});
                }));
          },
          CoverOptions{.clearBackground = true})
      .fullScreenCover(isLogingView.binding(), [] { return ScreenDirectory::shared().make(route::SignIn{}); });
}

AnyView HomeContentView::body() const {
  auto vm = mainVM.object();
  const HomeContentView self = *this;
  std::vector<AnyView> column{header()};
  // The unfiltered list decides here, not the filtered one. Filters that match nothing therefore
  // keep the search row and chips in place, whereas an empty load leaves just the header and the
  // waiting view.
  if (vm->arrOriginalResturats.get().empty()) {
    column.push_back(waitingOrEmpty());
  } else {
    column.push_back(searchRow());
    column.push_back(content());
  }
  // The last-order card becomes available when the order number changes, which happens after
  // fetchLastOrder has brought in an order other than the one held. The same number coming back
  // does not trigger it, so the state keeps its value.
  auto available = isLastOrderAvailable;
  AnyView screen =
      VStack({.alignment = Center}, column)
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
          .overlay(lastOrderPager(), alignment::bottom)
          .navigationBarHidden(true)
          .onAppear([self, vm] {
            // Runs on each appearance, so returning to the tab asks for the last order again and
            // resets the filters through refreshHome.
            vm->fetchLastOrder();
            self.refreshHome();
            // An empty basket has nothing to total, so it is skipped. The name is bound by
            // reference; the recalculation must act on the cart itself and not on a copy.
            if (auto& basket = self.cart(); !basket.arrCartItem.empty()) basket.recalculateCart();
          })
          .onChange<std::string>(vm->lastOrderDetail.orderNo, [available](const std::string&) { available.set(true); })
          .accessibilityIdentifier("HomeContentView");
  return withPresentations(screen);
}

}  // namespace yumbora
