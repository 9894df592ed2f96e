/*
 * Draws the receipt of one order and carries out what a diner can do from it: reorder, ask for
 * help, open the restaurant's menu or directions to it. Appearing, or a notification about the
 * same order, asks the view model to fetch; body builds its cards from orderDetailModel, which the
 * section methods read anew at each draw. A reorder either goes straight on or raises an alert,
 * and confirmReorder finishes it where the basket has to be cleared. The global activeScreenName
 * marks the receipt as the screen on top, so the methods that push a page over it clear that name
 * first.
 */
#include "orders/DineReceiptView.h"

#include "app/AppGlobals.h"
#include "app/Page.h"
#include "cart/CartManager.h"
#include "discovery/RestaurantMapView.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "orders/OrderHistoryCards.h"
#include "orders/OrderHistoryRules.h"
#include "orders/OrderTrackingRules.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapViewRegion.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;
namespace history = order_history;

namespace {

constexpr const char* kSignInToSeeReceipt = "Sign in to see the receipt of this order.";
constexpr const char* kNotCharged = "You have not been charged for this order.";

AnyView receiptText(std::string text, const char* color, const char* face, double size) {
  return TextX{.text = std::move(text), .textColor = namedColor(color), .font = Font::custom(face, size)};
}
AnyView receiptWhiteText(std::string text) {
  return TextX{.text = std::move(text), .textColor = colors::white, .font = Font::custom("Gilroy-Regular", 12)};
}

// The larger card of the instructions and the address.
AnyView receiptCard(const AnyView& content) {
  // The order of the modifiers matters: the inner padding comes before the background, so the
  // white reaches past the text, and the shadow comes after the clip, which would otherwise cut it
  // off at the rounded edge.
  return content.frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})
      .padding()
      .background(AnyView(colors::white))
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .shadow(colors::secondary.opacity(0.15), 15)
      .padding(1);
}

// The label is also part of the accessibility identifier, so rewording a bill label changes the
// identifier of its row: a label "Total" gives "receipt.row.Total".
AnyView billRowView(const history::BillRow& row) {
  return AnyView(HStack({.alignment = Center}, {receiptText(row.label, "DarkTextColor", "Gilroy-Medium", 16), Spacer(0),
                                                receiptText(row.amount, "TextColor", "Gilroy-SemiBold", 16)}))
      .accessibilityIdentifier("receipt.row." + row.label);
}

// A page pushed over the receipt keeps it mounted, so it never disappears;
// without this a later receipt notification would think it is still on top.
void leaveReceiptScreen() {
  // Cleared only while it still names the receipt, so a name that another screen has set in the
  // meantime survives.
  if (activeScreenName == "OrderReceipt") activeScreenName.clear();
}

}  // namespace

// An id of 0 is taken to mean that no order has arrived yet. body uses this to tell a failed first
// load from a failed refresh, and reorderFromReceipt makes the same check on its own copy.
bool DineReceiptView::loaded() const { return profileVM.object()->orderDetailModel->id != 0; }

// The name is set before the fetch starts, so the receipt already counts as the screen on top
// while its order is still loading.
void DineReceiptView::onAppearAction() const {
  activeScreenName = "OrderReceipt";
  profileVM.object()->fetchOrderDetail(false, currentId());
}

// The notification carries the order id either as a string, which notifiedOrderId reads, or as a
// whole number. Anything else leaves the id empty and is ignored, as is the id of another order:
// with order 42 on screen, 42 fetches again and 43 does nothing. Only the id is used; the new
// state of the order comes from the fetch, not from the notification.
void DineReceiptView::onOrderNotification(const platform::foundation::Json& object) const {
  std::optional<std::int64_t> id;
  if (object.is_string()) id = order_tracking::notifiedOrderId(object.get<std::string>());
  if (object.is_number_integer()) id = object.get<std::int64_t>();
  if (!id || *id != currentId()) return;
  profileVM.object()->fetchOrderDetail(false, currentId());
}

void DineReceiptView::dismissReceipt() const { presentationMode.get().dismiss(); }

// Flipping the flag inside withAnimation is what animates the order lines as orderSummaryView adds
// or drops them.
void DineReceiptView::toggleOrderItems() const {
  withAnimation(Animation::easeInOut(), [&] { showOrderItem.set(!showOrderItem.get()); });
}

// Reached from both the logo and the restaurant's name. The menu page takes the distance as text,
// hence the conversion, and is given an empty arrCusiness, as the receipt passes none on.
void DineReceiptView::openRestaurantMenu() const {
  const auto restaurant = history::receiptRestaurant(profileVM.object()->orderDetailModel.get());
  leaveReceiptScreen();
  coordinator.object()->push(Page::exploremenu({.id = restaurant.id,
                                                .distance = platform::foundation::doubleText(restaurant.distance),
                                                .deliveryCharge = restaurant.deliveryCharges,
                                                .arrCusiness = {},
                                                .isFromLoadMore = false}));
}

// Gives up quietly at three points: when the order has no place to show on a map, when no link can
// be built, and when the platform cannot open the link. The start of the route is the current
// address alone, without the fallback to the selected address that restaurantMapBlock uses for its
// distance.
void DineReceiptView::openDirections() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  if (!history::showsReceiptMap(order)) return;
  auto& opener = platform::services::ExternalOpener::shared();
  auto link = order_tracking::directionsLink(opener.mapsSite(), StoredValues::currentAddress(),
                                             history::receiptRestaurant(order));
  if (!link) return;
  if (link->starts_with("http://")) link->replace(0, 4, "https");
  if (opener.canOpen(*link)) opener.open(*link);
}

// Works on a copy of the order, because the restaurant and its id are written into it before it is
// handed on; the published order that the receipt is drawn from must not change. With id 0 there
// is no order to repeat, so nothing happens.
void DineReceiptView::reorderFromReceipt() const {
  auto order = profileVM.object()->orderDetailModel.get();
  if (order.id == 0) return;
  const auto restaurant = history::receiptRestaurant(order);
  order.restaurant = restaurant;
  order.restaurantId = restaurant.id;
  auto& basket = CartManager::shared();
  // The choice rests on the restaurant, on whether the basket is empty and on which restaurant the
  // basket belongs to. Only openMenu acts at once and returns. The other steps just pick an alert
  // and leave the basket as it is; for the two replace steps it is touched only once the diner
  // confirms.
  switch (history::reorderStep(restaurant, {basket.arrCartItem.empty(), basket.restaurant.get().id})) {
    case history::ReorderStep::openMenu:
      leaveReceiptScreen();
      reorderIntoBasket(order, *coordinator.object());
      return;
    case history::ReorderStep::restaurantClosed:
      reorderAlert.set(AlertType::closeResetaurnat);
      break;
    case history::ReorderStep::notAcceptingOrders:
      reorderAlert.set(AlertType::notAcceptOrder);
      break;
    case history::ReorderStep::replaceSameBasket:
      reorderAlert.set(AlertType::clearBasket);
      break;
    case history::ReorderStep::replaceOtherBasket:
      reorderAlert.set(AlertType::deleteCart);
      break;
  }
  // Set after the kind of alert: body picks the title, message and buttons from reorderAlert, so
  // the kind has to be in place when the alert comes up.
  showReorderAlert.set(true);
}

// Runs from the Confirm button of the two basket alerts. The order is read again from the view
// model and given its restaurant as in reorderFromReceipt, since the copy made there is gone by
// now. reorderStep is not asked a second time: the diner has already agreed to lose the basket.
void DineReceiptView::confirmReorder() const {
  auto order = profileVM.object()->orderDetailModel.get();
  const auto restaurant = history::receiptRestaurant(order);
  order.restaurant = restaurant;
  order.restaurantId = restaurant.id;
  // The old basket has to be emptied before reorderIntoBasket runs; clearing it afterwards would
  // throw away whatever that call had put in.
  CartManager::shared().clearCart();
  leaveReceiptScreen();
  reorderIntoBasket(order, *coordinator.object());
}

// The chat page gets the whole order along with its id, so a copy is taken rather than a reference
// into the view model. The restaurant id travels as text, and the logo is passed empty.
void DineReceiptView::openOrderHelp() const {
  const auto order = profileVM.object()->orderDetailModel.get();
  leaveReceiptScreen();
  coordinator.object()->push(Page::chatView({.restaurantId = std::to_string(history::receiptRestaurant(order).id),
                                             .restaurantLogo = "",
                                             .orderId = order.id,
                                             .orderDetails = order}));
}

// Add-ons and variant each bring their own small heading, and both heading and text are left out
// when the order line has none. A plain dish is therefore a single line of text between its
// quantity badge and its price.
AnyView DineReceiptView::orderLineRow(const UserCartModel& line) const {
  std::vector<AnyView> texts{receiptText(line.itemName, "TextColor", "Gilroy-Medium", 16)};
  if (!line.formatedAddon.empty()) {
    texts.push_back(receiptText("Addons", "TextColor", "Gilroy-Medium", 14));
    texts.push_back(receiptText(line.formatedAddon, "DarkTextColor", "Gilroy-Medium", 14));
  }
  if (!line.varaint.empty()) {
    texts.push_back(receiptText("Variant", "TextColor", "Gilroy-Medium", 14));
    texts.push_back(receiptText(line.varaint, "DarkTextColor", "Gilroy-Medium", 16));
  }
  AnyView badge = AnyView(receiptText(std::to_string(line.itemQuauntity), "TextColor", "Gilroy-Medium", 16))
                      .padding(EdgeInsets{5, 8, 5, 8})
                      .background(AnyView(colors::secondary.opacity(0.5)))
                      .clipShape(RoundedRectangle(3, CornerStyle::Continuous));
  return AnyView(HStack({.alignment = Center},
                        {badge, VStack({.alignment = Leading}, texts), Spacer(0),
                         receiptText(order_tracking::moneyText(line.totalPrice), "TextColor", "Gilroy-Medium", 16)}))
      .padding(Top, 10)
      .accessibilityIdentifier("receipt.line." + std::to_string(line.id));
}

AnyView DineReceiptView::orderSummaryView() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const auto restaurant = history::receiptRestaurant(order);
  // The view is a small value that may be gone by the time a tap arrives, so the closures below
  // hold a copy of it instead of `this`.
  auto self = *this;
  // An order without lines, which is also how the receipt looks before its order arrives, gets the
  // bundled placeholder, and no remote image is asked for.
  AnyView logo = order.arrCarts.empty()
                     ? AnyView(Image("no_preview").resizable().frame(50, 50))
                     : AnyView(remote::RemoteImage(restaurant.logo).resizable().scaledToFit()).frame(50, 50);
  std::vector<AnyView> children{
      AnyView(ZStack({logo}))
          .frame(80, 80)
          .background(AnyView(colors::white).clipShape(RoundedRectangle(40, CornerStyle::Continuous)))
          .shadow(colors::black.opacity(0.2), 5)
          .onTapGesture([self] { self.openRestaurantMenu(); })
          .accessibilityIdentifier("receipt.logo"),
      HStack({.alignment = Center}, {AnyView(receiptText(restaurant.restaurantName, "TextColor", "Gilroy-Medium", 16))
                                         .onTapGesture([self] { self.openRestaurantMenu(); })
                                         .accessibilityIdentifier("receipt.restaurantName"),
                                     Spacer(0),
                                     AnyView(receiptText(order_tracking::moneyText(history::chargedTotal(order)),
                                                         "TextColor", "Gilroy-Regular", 15))
                                         .accessibilityIdentifier("receipt.summaryTotal")}),
      HStack({.alignment = Center, .spacing = 16},
             {Image("ic_orderNew"), receiptText("Order No. " + order.orderNo, "TextColor", "Gilroy-Medium", 16),
              Spacer(0)})};
  std::vector<AnyView> summary{
      receiptText(history::itemsText(history::itemCount(order)), "DarkTextColor", "Gilroy-Medium", 16)};
  // An order for which no date text can be made simply has no date line; the item count and the
  // toggle stay.
  if (auto date = history::receiptLineDate(order))
    summary.push_back(receiptText(*date, "DarkTextColor", "Gilroy-Medium", 14));
  summary.push_back(Spacer(0));
  AnyView toggle = AnyView(receiptText(showOrderItem.get() ? "Hide" : "View Order", "TextColor", "Gilroy-Medium", 14))
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  summary.push_back(
      Button(toggle, [self] { self.toggleOrderItems(); })
          .frame(90, 30)
          .overlay(
              AnyView(RoundedRectangle(25, CornerStyle::Continuous).stroke(colors::black, 1)).allowsHitTesting(false))
          .accessibilityIdentifier("receipt.toggleItems"));
  children.push_back(HStack({.alignment = Center}, summary));
  // The lines are drawn only while the toggle is open, and null entries in arrCarts are skipped.
  // Each row is keyed by its line id, so the rows keep their identity when the receipt is redrawn
  // after a fetch.
  if (showOrderItem.get())
    for (const auto& line : order.arrCarts)
      if (line) children.push_back(orderLineRow(*line).id(static_cast<long long>(line->id)));
  return VStack({.alignment = Center, .spacing = 16}, children);
}

// Does not check for an empty text itself: body adds this card only when the order carries
// instructions, and without that check the heading would stand alone.
AnyView DineReceiptView::orderInstructionsView() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  return VStack({.alignment = Leading, .spacing = 10},
                {receiptText("Order Instructions", "TextColor", "Gilroy-SemiBold", 18),
                 receiptText(order.orderDesription, "subdarkTextcolor", "Gilroy-Medium", 16)});
}

// Used for collection orders only, from addressDetailsView. The map and the capsule are built
// separately: the map depends on a known place, the capsule's distance on a known address, and the
// capsule is laid over the bottom edge of the map.
AnyView DineReceiptView::restaurantMapBlock() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const auto restaurant = history::receiptRestaurant(order);
  auto self = *this;
  std::vector<AnyView> map;
  // Without a known restaurant there is no place to show: no map at 0, 0.
  if (history::showsReceiptMap(order)) {
    // Latitude and longitude are converted by coordinateValue before use, and the region is
    // centred on the restaurant, not on the diner.
    const platform::maps::Coordinate centre{order_tracking::coordinateValue(restaurant.latitude),
                                            order_tracking::coordinateValue(restaurant.longlitude)};
    map.push_back(AnyView(MapView(platform::maps::regionAround(centre, 3000, 3000), std::nullopt, restaurant,
                                  selectionMapRestaurant.binding()))
                      .frame({.maxWidth = kInfinity})
                      .frame(std::nullopt, 244)
                      .accessibilityIdentifier("receipt.map"));
  }
  std::vector<AnyView> capsuleTexts;
  // Measured from where the diner is: the current location's address, else the address the app delivers to.
  auto diner = StoredValues::currentAddress();
  if (!diner) diner = StoredValues::selectedAddress();
  // The distance and the dot after it are added together, so the dot appears only as a separator.
  // With a distance of "2 km" the capsule reads "2 km", dot, "Open in maps"; without one it holds
  // "Open in maps" alone.
  if (auto distance = history::distanceText(order, diner)) {
    capsuleTexts.push_back(AnyView(receiptWhiteText(*distance)).accessibilityIdentifier("receipt.distance"));
    capsuleTexts.push_back(Image("ic_darkdot").renderingMode(RenderingMode::Template).foregroundColor(colors::white));
  }
  capsuleTexts.push_back(receiptWhiteText("Open in maps"));
  AnyView capsule = HStack({.alignment = Center}, capsuleTexts)
                        .padding(Vertical, 5)
                        .padding(Horizontal, 10)
                        .background(AnyView(colors::black.opacity(0.4)))
                        .clipShape(Capsule())
                        .onTapGesture([self] { self.openDirections(); })
                        .accessibilityIdentifier("receipt.openInMaps");
  // The negative padding lets the map reach out into the margin that receiptCard puts around its
  // content.
  return VStack({.alignment = Center}, map).padding(-10).overlay(capsule, alignment::bottom);
}

// One flag decides three things that have to agree: the heading, whose address is shown, and
// whether the map follows. A collection shows the restaurant's address with the map, a delivery
// shows the order's own address without it.
AnyView DineReceiptView::addressDetailsView() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const bool collection = history::isCollection(order);
  std::vector<AnyView> rows{HStack({.alignment = Center, .spacing = 16},
                                   {Image("ic_home_location")
                                        .resizable()
                                        .renderingMode(RenderingMode::Template)
                                        .foregroundColor(namedColor("MainColor"))
                                        .frame(15, 20),
                                    AnyView(receiptText(collection ? "Collection Address" : "Delivery Address",
                                                        "TextColor", "Gilroy-Medium", 16))
                                        .accessibilityIdentifier("receipt.addressHeading")}),
                            AnyView(receiptText(collection ? history::receiptRestaurant(order).address : order.address,
                                                "DarkTextColor", "Gilroy-Medium", 16))
                                .accessibilityIdentifier("receipt.address")};
  if (collection) rows.push_back(restaurantMapBlock());
  return VStack({.alignment = Leading, .spacing = 16}, rows);
}

// Unlike the other cards, this one reads texts the view model has prepared, not the order itself:
// the picture's name, the wallet amount and the payment line. The wallet amount is added only when
// isShowWalletView is set, and the spacer keeps the texts at the trailing edge even when there is
// no picture.
AnyView DineReceiptView::paymentCardView() const {
  auto vm = profileVM.object();
  // Before the order arrives, and for a method without a picture, there is no icon to draw.
  std::vector<AnyView> row;
  if (!vm->imgPaymentType.get().empty()) row.push_back(Image(vm->imgPaymentType.get()));
  row.push_back(Spacer(0));
  if (vm->isShowWalletView.get())
    row.push_back(AnyView(receiptText(vm->lblWalletAmt.get(), "TextColor", "Gilroy-SemiBold", 14))
                      .accessibilityIdentifier("receipt.wallet"));
  row.push_back(AnyView(receiptText(vm->lblPaymentDetail.get(), "AppGreenColor", "Gilroy-SemiBold", 15))
                    .accessibilityIdentifier("receipt.payment"));
  return AnyView(HStack({.alignment = Center}, row))
      .padding(10)
      .background(AnyView(namedColor("BGColor")))
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.1), 1)
      .padding(1)
      .accessibilityIdentifier("receipt.paymentCard");
}

// The rows come from billRows in the order it returns them. The total is fetched separately, so
// that the divider can stand between it and the rows above. The points line closes the section and
// is left out when earnedPointsLine has nothing to say.
AnyView DineReceiptView::billSectionView() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  std::vector<AnyView> children;
  for (const auto& row : history::billRows(order)) children.push_back(billRowView(row));
  children.push_back(Divider().foregroundColor(namedColor("DarkTextColor")));
  children.push_back(billRowView(history::totalBillRow(order)));
  children.push_back(paymentCardView());
  if (auto points = history::earnedPointsLine(order))
    children.push_back(
        AnyView(receiptText(*points, "TextColor", "Gilroy-Medium", 16)).accessibilityIdentifier("receipt.points"));
  return VStack({.alignment = Leading, .spacing = 16}, children);
}

// body shows this card only when showsFailure holds for the order. The reason is printed only if
// the order carries one, while the heading and the line about not being charged are always there.
AnyView DineReceiptView::failedReasonView() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  std::vector<AnyView> texts{receiptText("Failed reason", "TextColor", "Gilroy-Medium", 16)};
  if (!order.failedReason.empty()) texts.push_back(receiptText(order.failedReason, "TextColor", "Gilroy-Regular", 14));
  texts.push_back(AnyView(receiptText(kNotCharged, "AppGreenColor", "Gilroy-SemiBold", 15))
                      .accessibilityIdentifier("receipt.notCharged"));
  return AnyView(VStack({.alignment = Leading, .spacing = 10}, texts)).accessibilityIdentifier("receipt.failure");
}

// Both labels stretch to fill their buttons, so the two share the width of the row and react over
// their whole area. The outline around Help is drawn on top of the button and must not take part
// in hit testing, or it could catch the taps meant for the button.
AnyView DineReceiptView::actionRow() const {
  auto self = *this;
  AnyView reorder =
      AnyView(TextX{.text = "Reorder", .textColor = colors::white, .font = Font::custom("Gilroy-Medium", 16)})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  AnyView help = HStack({.alignment = Center}, {Image("ic_helpnew").resizable().frame(15, 15),
                                                receiptText("Help", "MainColor", "Gilroy-Medium", 16)})
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  return HStack({.alignment = Center, .spacing = 16},
                {Button(reorder, [self] { self.reorderFromReceipt(); })
                     .frame(std::nullopt, 45)
                     .background(AnyView(namedColor("MainColor")))
                     .clipShape(Capsule())
                     .accessibilityIdentifier("receipt.reorder"),
                 Button(help, [self] { self.openOrderHelp(); })
                     .frame(std::nullopt, 45)
                     .overlay(AnyView(RoundedRectangle(25, CornerStyle::Continuous).stroke(namedColor("MainColor"), 1))
                                  .allowsHitTesting(false))
                     .padding(1)
                     .accessibilityIdentifier("receipt.help")})
      .padding(Horizontal, 10);
}

// A first load that failed says so instead of drawing an empty £0.00 receipt; Back stays in the title bar.
// Signed out (a receipt opened from a notification), the service's refusal says nothing to a diner: the
// receipt asks for a sign-in instead.
AnyView DineReceiptView::loadFailure() const {
  auto vm = profileVM.object();
  // Read from the stored login flag at each draw. It decides the message, whether the sign-in
  // button is offered, and the identifier of the whole block, so the two cases can be told apart
  // on screen and by tests.
  const bool signedIn = platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin);
  std::vector<AnyView> items{Image("ic_foundblank"),
                             TextX{.text = signedIn ? vm->errorMessage.get() : std::string(kSignInToSeeReceipt),
                                   .textColor = namedColor("TextColor"),
                                   .alignment = TextAlignment::Center,
                                   .font = Font::custom("Gilroy-Medium", 16)}};
  if (!signedIn) {
    auto self = *this;
    items.push_back(
        Button(AnyView(TextX{.text = "Sign In", .textColor = colors::white, .font = Font::custom("Gilroy-Medium", 16)})
                   .frame(160, 45)
                   .background(AnyView(namedColor("MainColor")))
                   .clipShape(Capsule()),
               [self] { self.signInFromReceipt(); })
            .accessibilityIdentifier("receipt.signIn"));
  }
  return AnyView(VStack({.alignment = Center, .spacing = 16}, items))
      .frame({.maxWidth = kInfinity})
      .padding(Top, 80)
      .accessibilityIdentifier(signedIn ? "receipt.loadFailed" : "receipt.signInNeeded");
}

// The root page is the sign-in page while signed out; pages pushed over it would hide it.
void DineReceiptView::signInFromReceipt() const {
  // The receipt goes first and the path is read afterwards. An empty path means the root page is
  // showing, which is already the sign-in page, so pushing another would stack two. Only when
  // pages remain above the root does a sign-in page go on top of them.
  dismissReceipt();
  auto model = coordinator.object();
  if (!model->path.get().empty()) model->push(Page::plain(PageCase::signin));
}

AnyView DineReceiptView::body() const {
  auto vm = profileVM.object();
  const auto& order = vm->orderDetailModel.get();
  auto self = *this;
  std::vector<AnyView> sections;
  // The failure screen needs both conditions. With id 0 and showError set there is nothing to
  // draw, so it takes over. With order 42 already on screen, a failed refresh leaves the receipt
  // standing. With id 0 and no error yet, the receipt is drawn from the empty order while the
  // first load runs.
  if (!loaded() && vm->showError.get()) {
    sections.push_back(loadFailure());
  } else {
    // What went wrong comes first: a diner reads why, and that nothing was paid, before the order.
    if (history::showsFailure(order)) sections.push_back(receiptCard(failedReasonView()));
    sections.push_back(CardShadowBackground(orderSummaryView()).padding(1));
    if (!order.orderDesription.empty()) sections.push_back(receiptCard(orderInstructionsView()));
    sections.push_back(receiptCard(addressDetailsView()));
    sections.push_back(CardShadowBackground(billSectionView()).padding(1));
    // Part of the receipt branch only, so the failure screen offers neither Reorder nor Help.
    sections.push_back(actionRow());
  }
  AnyView scroll = ScrollView(ScrollOptions{.showsIndicators = true},
                              VStack({.alignment = Center}, {VStack({.alignment = Center, .spacing = 16}, sections)})
                                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                  .padding(EdgeInsets{20, 10, 20, 10}))
                       .background(AnyView(namedColor("BGColor")).ignoresSafeArea());
  // The name of the restaurant on the receipt, used by the closed and not-accepting messages. The
  // deleteCart message names the basket's restaurant instead, because that is the one whose items
  // would be lost.
  const std::string name = history::receiptRestaurant(order).restaurantName;
  std::string message;
  // The single Ok without an action serves the alerts that only inform. The two basket alerts
  // replace it with a choice in which Confirm leads to confirmReorder and Cancel changes nothing.
  std::vector<AlertButton> buttons{{"Ok", ButtonRole::Default, {}}};
  switch (reorderAlert.get()) {
    case AlertType::closeResetaurnat:
      message = "Unfortunately " + name + " is currently closed.";
      break;
    case AlertType::notAcceptOrder:
      message = "Unfortunately, " + name + " is not accepting online order at the moment.";
      break;
    case AlertType::deleteCart:
      message = "Your basket already contains items from " + CartManager::shared().restaurant.get().restaurantName +
                ". Do you wish to clear the basket and add this item instead?";
      buttons = {{"Confirm", ButtonRole::Cancel, [self] { self.confirmReorder(); }},
                 {"Cancel", ButtonRole::Default, {}}};
      break;
    case AlertType::clearBasket:
      message = "Your basket already contains some items. Do you wish to clear the basket and add this order instead?";
      buttons = {{"Confirm", ButtonRole::Cancel, [self] { self.confirmReorder(); }},
                 {"Cancel", ButtonRole::Default, {}}};
      break;
    // Any other value leaves the message empty. reorderFromReceipt, which raises the alert, picks
    // one of the four kinds above before it does so.
    default:
      break;
  }
  // Has to name the same two kinds that offer Confirm above, so that the question about a new
  // basket appears as the title only where the diner has something to decide.
  const bool basketAlert = reorderAlert.get() == AlertType::deleteCart || reorderAlert.get() == AlertType::clearBasket;
  // The overlay covers the receipt while it loads, never the title bar: Back stays reachable.
  AnyView loadingScroll = ZStack(
      {scroll, If(vm->inProgress.get(), AnyView(ZStack({AnyView(colors::white.opacity(0.5)),
                                                        ProgressView().tint(namedColor("MainColor")).scaleEffect(2)}))
                                            .accessibilityIdentifier("receipt.loading"))});
  // The header and the loading area are siblings in this stack, which is what keeps the overlay
  // off the title bar.
  AnyView content =
      VStack({.alignment = Center, .spacing = 16},
             {VStack({.alignment = Center, .spacing = 0},
                     {AnyView(HeaderView(HeaderTypes::normal, "Receipt", [self] { self.dismissReceipt(); }))
                          .padding(Horizontal, 10)
                          .padding(Bottom, 10),
                      loadingScroll})});
  // Appearing marks the receipt as the screen on top and fetches; disappearing clears the mark.
  // Notifications from trackOrder are passed on unfiltered, and onOrderNotification drops those
  // about other orders. The platform's back button is hidden because HeaderView brings its own,
  // wired to dismissReceipt.
  return content.onAppear([self] { self.onAppearAction(); })
      .onReceive(trackOrder,
                 [self](const platform::foundation::Notification& note) { self.onOrderNotification(note.object); })
      .onDisappear([] { activeScreenName.clear(); })
      .navigationBarBackButtonHidden(true)
      .alert(basketAlert ? "Start new basket?" : "Yumobra", showReorderAlert.binding(), buttons, message)
      .accessibilityIdentifier("DineReceiptView");
}

}  // namespace yumbora
