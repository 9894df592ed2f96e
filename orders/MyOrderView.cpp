/*
 * Connects the order lists held by the profile view model to the cards on screen. Events start a
 * fetch on that view model, and `list` draws what it holds, choosing among four lists by dine-in
 * mode and `isPreviousOrder`. Past cards get bindings to this view's state: a blocked reorder
 * writes the restaurant's name, the order and the alert kind there, `withAlert` shows the matching
 * alert, and Confirm on a basket alert empties the basket before the pending order goes in.
 * Favourites come from a second view model and reload only when an address is selected.
 */
#include "orders/MyOrderView.h"

#include <algorithm>

#include "app/Page.h"
#include "cart/CartManager.h"
#include "network/StoredValues.h"
#include "orders/OrderHistoryRules.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UI.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/SegmentView.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Returns a pointer into `records`, or null when no record has the id. The pointer is good only
// until the vector changes, so callers use it at once and don't keep it.
template <class Record>
const Record* withId(const std::vector<Record>& records, std::int64_t id) {
  const auto found = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
  return found == records.end() ? nullptr : &*found;
}

// The record a lazily built card shows: the one at its place in the list as the list was shown, or where it
// has moved to since; null once it is gone (the list is about to be shown again).
template <class Record>
const Record* recordOf(const std::vector<Record>& records, const std::vector<std::int64_t>& ids, std::size_t i) {
  // Trying the old place first avoids a search while the list is unchanged; comparing ids catches
  // a list that was replaced. With ids 7, 8 and a list that is now 9, 7, 8, place 0 holds 9, so
  // the search finds 7 at place 1. `i` must be below `ids.size()`.
  if (i < records.size() && records[i].id == ids[i]) return &records[i];
  return withId(records, ids[i]);
}

// Past lists run to hundreds: a card is made by `make` from the view model's record only while its row is built.
template <class Record, class Make>
AnyView lazyCards(std::shared_ptr<ProfileViewModels> vm, Published<std::vector<Record>> ProfileViewModels::*list,
                  Make make) {
  // The ids are a snapshot of the list as shown. The card builder carries its own copy, because
  // the view model may replace its list before a row is built.
  std::vector<std::int64_t> ids;
  for (const auto& record : ((*vm).*list).get()) ids.push_back(record.id);
  auto card = [vm, list, ids, make](std::size_t i) {
    const Record* record = recordOf(((*vm).*list).get(), ids, i);
    // The list is read again on each build, so a card shows the record's current values; a record
    // that has gone leaves an empty view in its row.
    return record ? AnyView(make(*record)) : EmptyView();
  };
  // This lambda refers to the local `ids`, unlike `card`, which copies them, so it is valid only
  // until this function returns.
  auto id = [&ids](std::size_t i) { return std::to_string(ids[i]); };
  return LazyVStack({.alignment = Center}, {ForEachLazily(ids.size(), id, std::move(card))});
}

}  // namespace

// Without a selected address nothing is requested and the favourites stay as they were. A latitude
// or longitude that does not parse is sent as 0.
void MyOrderView::reloadFavourites() const {
  auto address = StoredValues::selectedAddress();
  if (!address) return;
  homeVM.object()->fetchNearbyRestaurants(address->zipcode,
                                          platform::foundation::parseDouble(address->latitude).value_or(0),
                                          platform::foundation::parseDouble(address->longitude).value_or(0));
}

void MyOrderView::onAppearAction() const {
  // The favourites are asked for along with the orders because the hearts on the active cards are
  // drawn from them.
  reloadFavourites();
  profileVM.object()->fetchOrders(false);
  // The dine-in lists come from the restaurant's till; asking on arrival shows them without a pull.
  if (isDineIn()) profileVM.object()->fetchDineInOrders(restuarantData.get());
}

// `isPreviousOrder` decides which list `list` draws, so it is set along with the fetch. Any
// segment other than "Completed" counts as active. There the argument tells whether fewer upcoming
// orders are held than the total: 10 of 25 passes true, 25 of 25 passes false.
void MyOrderView::segmentChanged(const std::string& segment) const {
  auto vm = profileVM.object();
  if (segment == "Completed") {
    vm->isPreviousOrder = true;
    vm->fetchOrders(true);
    return;
  }
  vm->isPreviousOrder = false;
  vm->fetchOrders(static_cast<std::int64_t>(vm->arrUpcomingOrder->size()) < *vm->totalUpcoming);
}

// A pull asks for one source only: the dine-in lists for a restaurant's history, the orders
// otherwise.
void MyOrderView::refresh() const {
  if (isDineIn()) return profileVM.object()->fetchDineInOrders(restuarantData.get());
  profileVM.object()->fetchOrders(false);
}

void MyOrderView::onReviewGet() const { profileVM.object()->fetchOrders(false); }

void MyOrderView::onOrderNotification() const {
  // An order notification does not concern bookings, so a dine-in history ignores it.
  if (!isDineIn()) profileVM.object()->fetchOrders(false);
}

// Whether the restaurant's id is among the favourites now, not when the card was drawn, picks the
// call. With favourites 3 and 8, a tap on restaurant 8 removes it and a tap on 5 goes to the
// toggle. The reload that follows does nothing without a selected address.
void MyOrderView::toggleFavourite(const OrderModel& order) const {
  auto home = homeVM.object();
  const auto& favourites = home->arrFavRestaurant.get();
  if (std::find(favourites.begin(), favourites.end(), order.restaurant.id) != favourites.end())
    home->removeFavouriteRestaurant(order.restaurant);
  else
    home->toggleFavouriteRestaurant(order.restaurant);
  reloadFavourites();
}

void MyOrderView::openReceipt(const OrderModel& order) const {
  // An order without an id has no receipt to load.
  if (order.id == 0) return;
  coordinators.object()->push(Page::dinereceipt(order, order.id));
}

void MyOrderView::openPreviousReceipt(std::int64_t orderId) const {
  // The record is looked up at the moment of the tap, so the receipt gets current data; if the
  // order has left the list meanwhile, the tap does nothing.
  if (const OrderModel* order = withId(profileVM.object()->arrPreviousOrder.get(), orderId)) openReceipt(*order);
}

// Runs on Confirm in both basket alerts. The basket is cleared first because `reorderIntoBasket`
// gives up when the lines are not taken and the basket still holds another restaurant's items. The
// order comes from `pendingReorder`, which the past card sets before it raises the alert.
void MyOrderView::confirmBasketAlert() const {
  CartManager::shared().clearCart();
  reorderIntoBasket(pendingReorder.get(), *coordinators.object());
}

// Active cards are all built here, while completed ones go through `lazyCards` and are built row
// by row. An empty list of either kind falls through to the placeholder, the load error or the
// empty text at the end.
AnyView MyOrderView::list() const {
  auto vm = profileVM.object();
  const bool previous = vm->isPreviousOrder.get();
  const bool dineIn = isDineIn();
  auto self = *this;
  std::vector<AnyView> cards;
  // Past cards write through these bindings into this view's own state, which is how an alert
  // raised by a card ends up shown by the screen.
  ReorderBindings bindings{alertType.binding(), showError.binding(), restarantNameBind.binding(),
                           pendingReorder.binding()};
  if (!dineIn && !previous) {
    const auto favourites = homeVM.object()->arrFavRestaurant.get();
    for (const auto& order : vm->arrUpcomingOrder.get())
      cards.push_back(
          AnyView(OrderHistoryRowView(order, {}, OrderHistoryType::orderhistory, {}, favourites, [self, order] {
            self.toggleFavourite(order);
          })).id(static_cast<long long>(order.id)));
  } else if (dineIn && !previous) {
    for (const auto& order : vm->arrCurrentDineInOrders.get())
      cards.push_back(
          AnyView(OrderHistoryRowView({}, order, OrderHistoryType::dineorderhistroy, restuarantData.get(), {}, nullptr))
              .id(static_cast<long long>(order.id)));
  } else if (!dineIn && !vm->arrPreviousOrder->empty()) {
    return lazyCards(vm, &ProfileViewModels::arrPreviousOrder, [self, bindings](const OrderModel& order) {
      return AnyView(OrderHistoryPreviewRowView(order, {}, OrderHistoryType::orderhistory, {}, bindings))
          .onTapGesture([self, id = order.id] { self.openPreviousReceipt(id); });
    });
  } else if (dineIn && !vm->arrPreviosDineInOrders->empty()) {
    return lazyCards(vm, &ProfileViewModels::arrPreviosDineInOrders, [self, bindings](const DineInOrderModel& order) {
      return AnyView(OrderHistoryPreviewRowView({}, order, OrderHistoryType::dineorderhistroy,
                                                self.restuarantData.get(), bindings))
          .onTapGesture([] {});
    });
  }
  // Cards are checked before `inProgress`, so a reload keeps the present list on screen and the
  // placeholder appears only when there is nothing to show.
  if (!cards.empty()) return LazyVStack({.alignment = Center}, cards);
  if (vm->inProgress.get()) return OrderHistoryShimmerView();
  // A list that could not load says why, rather than that there is nothing.
  std::string description =
      vm->showError.get() ? vm->errorMessage.get() : order_history::emptyListText(previous, orderhistryType.get());
  return AnyView(NotFoundView({"ic_foundblank"}, "", Font::custom("Fredoka-SemiBold", 18), description))
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .padding(Top, 100)
      .accessibilityIdentifier("myOrders.empty");
}

// The title, message and buttons are worked out from the state each time the body is built, even
// while no alert shows. The kind and the name therefore have to be set by the time `showError`
// turns true.
AnyView MyOrderView::withAlert(AnyView content) const {
  auto self = *this;
  auto mode = presentationMode.get();
  const std::string name = restarantNameBind.get();
  std::string title, message;
  std::vector<AlertButton> buttons;
  switch (alertType.get()) {
    // For a restaurant that is closed or not taking orders, Ok also leaves this screen, as `mode`
    // is the screen's own presentation mode.
    case AlertType::closeResetaurnat:
      title = "Yumobra";
      message = "Unfortunately " + name + " is currently closed.";
      buttons = {{"Ok", ButtonRole::Default, [mode]() mutable { mode.dismiss(); }}};
      break;
    case AlertType::notAcceptOrder:
      title = "Yumobra";
      message = "Unfortunately, " + name + " is not accepting online order at the moment.";
      buttons = {{"Ok", ButtonRole::Default, [mode]() mutable { mode.dismiss(); }}};
      break;
    case AlertType::primary:
      title = "errorTital";
      message = "errorMessage";
      buttons = {{"Confirm", ButtonRole::Cancel,
                  [] { platform::foundation::UserDefaults::standard().remove("restraurant_with_cart"); }},
                 {"Cancel", ButtonRole::Default, {}}};
      break;
    // The name in this message is that of the restaurant already in the basket, not the one being
    // reordered from, so it is read from the cart and not from `restarantNameBind`.
    case AlertType::deleteCart:
      title = "Start new basket?";
      message = "Your basket already contains items from " + CartManager::shared().restaurant.get().restaurantName +
                ". Do you wish to clear the basket and add this item instead?";
      buttons = {{"Confirm", ButtonRole::Cancel, [self] { self.confirmBasketAlert(); }},
                 {"Cancel", ButtonRole::Default, {}}};
      break;
    // Raised when the basket holds items from the same restaurant as the order, so no restaurant
    // is named. Confirm does the same as for `deleteCart`.
    case AlertType::clearBasket:
      title = "Start new basket?";
      message = "Your basket already contains some items. Do you wish to clear the basket and add this order instead?";
      buttons = {{"Confirm", ButtonRole::Cancel, [self] { self.confirmBasketAlert(); }},
                 {"Cancel", ButtonRole::Default, {}}};
      break;
    case AlertType::defualt:
    case AlertType::isDelivery:
    case AlertType::isCollection:
      buttons = {{"OK", ButtonRole::Default, {}}};
      break;
  }
  return content.alert(title, showError.binding(), buttons, message);
}

AnyView MyOrderView::body() const {
  auto self = *this;
  auto mode = presentationMode.get();
  const bool dineIn = isDineIn();
  AnyView segments =
      AnyView(SegmentView({"Active", "Completed"}, selectSegment.binding(), Font::custom("Gilroy-SemiBold", 20), true))
          .padding(Horizontal, 10)
          .padding(Vertical, 16)
          .background(AnyView(namedColor("BGColor")).ignoresSafeArea());
  // The pull gesture is attached to the scroll area, so the header and the segments stay in place
  // while the list is pulled.
  AnyView listArea =
      ScrollView(ScrollOptions{.showsIndicators = true},
                 VStack({.alignment = Center}, {list()})
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
                     .padding(Horizontal, 10))
          .refreshable([self] { self.refresh(); });
  AnyView content =
      VStack({.alignment = Center}, {AnyView(HeaderView(HeaderTypes::normal, dineIn ? "Dine In History" : "Orders",
                                                        [mode]() mutable { mode.dismiss(); }))
                                         .padding(Horizontal, 10),
                                     VStack({.alignment = Center}, {segments, listArea})
                                         .padding(Vertical, 20)
                                         .background(AnyView(namedColor("BGColor")).ignoresSafeArea())});
  // `onChange` watches the segment's value, so the fetch for a segment runs when the selection
  // changes; the first load comes from `onAppear`.
  return withAlert(content.onAppear([self] { self.onAppearAction(); })
                       .onReceive(trackOrder,
                                  [self](const platform::foundation::Notification&) { self.onOrderNotification(); })
                       .onChange<std::string>(selectSegment.get(),
                                              [self](const std::string& segment) { self.segmentChanged(segment); }))
      .onReceive(reviewGet, [self](const platform::foundation::Notification&) { self.onReviewGet(); })
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("MyOrderView");
}

}  // namespace yumbora
