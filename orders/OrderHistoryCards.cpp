/*
 * Draws the cards of the order lists and carries out what their buttons do. Both kinds of card
 * serve orders and dine-in bookings: a mode check picks which record, restaurant, amount and
 * identifier is used. An active card opens tracking or unfolds its bill. A past card asks the
 * history rules whether a reorder may go ahead; it then either fills the basket and opens the menu
 * through `reorderIntoBasket`, or writes the reason into the bindings the list screen gave it, and
 * that screen shows the alert and may call `reorderIntoBasket` later.
 */
#include "orders/OrderHistoryCards.h"

#include <algorithm>

#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "cart/CartManager.h"
#include "orders/OrderHistoryRules.h"
#include "orders/OrderTrackingRules.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Url.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/Buttons.h"
#include "ui/Decorations.h"
#include "ui/ShimmerView.h"
#include "ui/StarsRatingView.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;
namespace history = order_history;

namespace {

// The picture and the column beside it, with the column's two action buttons (90 and 100 wide) and the card's
// paddings, fit the 370 points the list gives a card; a wider card would stand out of the list's margins.
constexpr double kPastCardPictureWidth = 110;
// The picture's 110 and this 12 leave 248 of the 370 points. The two buttons take 190 of those, so
// 58 remain for the gaps in their row and the card's paddings; widening any of these has to fit in
// that.
constexpr double kPastCardSpacing = 12;

AnyView cardText(std::string text, const Color& color, const char* face, double size) {
  return TextX{.text = std::move(text), .textColor = color, .font = Font::custom(face, size)};
}
AnyView cardText(std::string text, const char* color, const char* face, double size) {
  return cardText(std::move(text), namedColor(color), face, size);
}

// An empty string stands for "no promotion". Both cards test for it and draw a built-in picture
// instead.
std::string firstPromotionImage(const RestaurantDetailModel& restaurant) {
  return restaurant.arrPromotionList.empty() ? std::string() : restaurant.arrPromotionList.front().imageUrl;
}

// The outline is laid over buttons, so hit testing is off; otherwise it could take the taps meant
// for the button below it.
AnyView cardOutline(double radius, const Color& color) {
  return AnyView(RoundedRectangle(radius, CornerStyle::Continuous).stroke(color, 1)).allowsHitTesting(false);
}

std::string cardKey(std::int64_t id) { return std::to_string(id); }

// The number a card shows: its booking's on the dine-in lists, else the order's.
std::string historyCardNumber(bool dineIn, const DineInOrderModel& booking, const OrderModel& order) {
  // A booking is numbered by its id, so booking 42 reads "# 42"; an order shows its `orderNo`,
  // which is a separate field from the id used for navigation and identifiers.
  return dineIn ? "# " + cardKey(booking.id) : "# " + order.orderNo;
}

}  // namespace

// Puts the order's lines in the shared basket and opens the restaurant's menu. Returns false,
// without navigating, only when three things hold: the lines were not added, the basket is not
// empty, and it belongs to another restaurant. With an order from restaurant 5 and items from 9 in
// the basket, a refused add returns false; with an empty basket the menu opens even if no line was
// added.
bool reorderIntoBasket(const OrderModel& order, Coordinator& coordinator) {
  auto& basket = CartManager::shared();
  RestaurantDetailModel restaurant = order.restaurant;
  // The restaurant record inside an order can come with id 0. The order's own `restaurantId` fills
  // it in on a copy, so that the basket and the comparison below work with a usable id.
  if (restaurant.id == 0) restaurant.id = order.restaurantId;
  if (!basket.addOrderLines(order.arrCarts, restaurant) && !basket.arrCartItem.empty() &&
      basket.restaurant.get().id != restaurant.id)
    return false;
  // Here the order's `restaurantId` has priority and the record's id is the fallback: 12 and 5
  // open restaurant 12, 0 and 5 open restaurant 5. The distance is passed as text with two
  // decimals, so 1.234 becomes "1.23".
  coordinator.push(Page::exploremenu({.id = order.restaurantId != 0 ? order.restaurantId : restaurant.id,
                                      .distance = platform::foundation::format("%.2f", restaurant.distance),
                                      .deliveryCharge = restaurant.deliveryCharges,
                                      .arrCusiness = {},
                                      .isFromLoadMore = true}));
  return true;
}

// --- the card of an order under way ---

void OrderHistoryRowView::actionButtonTapped() const {
  // A booking has no tracking page here; its button folds the bill in or out inside the card. An
  // order's button leaves the list for the tracking page.
  if (isDineIn()) {
    withAnimation(Animation::easeInOut(), [&] { showOrderItem.set(!showOrderItem.get()); });
    return;
  }
  const auto& order = model.get();
  coordinators.object()->push(Page::orderTrackVview(order.id, order.restaurant, false));
}

AnyView OrderHistoryRowView::estimateSection() const {
  std::vector<AnyView> texts;
  // A booking shows its order type in place of an estimate. For orders, only the exact type
  // "pickup" gets the collection wording, and any other value reads as a delivery.
  if (isDineIn()) {
    texts.push_back(cardText(dineModel->orderType, colors::blue, "Gilroy-Medium", 14));
  } else {
    texts.push_back(cardText(model->orderType == "pickup" ? "Estimated Collection Time" : "Estimated Delivery Time",
                             colors::blue, "Gilroy-Medium", 14));
    // The fixed height of 40 keeps the card the same size whether the preparation text takes one
    // line or two.
    texts.push_back(AnyView(cardText(model->preparation, colors::blue, "Gilroy-SemiBold", 16))
                        .lineLimit(2)
                        .frame(std::nullopt, 40));
  }
  return HStack({.alignment = Center, .spacing = 16},
                {Image("ic_timerblue").resizable().frame(30, 30), VStack({.alignment = Leading}, texts)});
}

// Builds the unfolded part of a dine-in card from the booking: one row for each product, then the
// bill.
AnyView OrderHistoryRowView::detailsSection() const {
  const auto& order = dineModel.get();
  std::vector<AnyView> children;
  for (const auto& product : order.arrProducts) {
    // Entries of the product list may be null and are skipped. Missing fields of a present product
    // fall back to 0 or an empty text, so a partial record still gives a row.
    if (!product) continue;
    AnyView badge = AnyView(cardText(std::to_string(product->quantity.value_or(0)), "TextColor", "Gilroy-Medium", 16))
                        .padding(EdgeInsets{5, 8, 5, 8})
                        .background(AnyView(colors::secondary.opacity(0.5)))
                        .clipShape(RoundedRectangle(3, CornerStyle::Continuous));
    children.push_back(
        VStack(
            {.alignment = Center, .spacing = 16},
            {Divider().foregroundColor(colors::gray),
             HStack({.alignment = Center},
                    {badge,
                     VStack({.alignment = Center},
                            {cardText(product->productName.value_or(""), "TextColor", "Gilroy-Medium", 16)}),
                     Spacer(0),
                     cardText(order_tracking::moneyText(product->total.value_or(0)), "TextColor", "Gilroy-Medium", 16)})
                 .padding(Top, 10)})
            .id(static_cast<long long>(product->id.value_or(0))));
  }
  // The label is also part of the identifier, as in "activeCard.row.Subtotal", so rewording a
  // label changes the identifier too.
  auto row = [](const std::string& label, const Color& labelColor, const std::string& value) {
    return AnyView(HStack({.alignment = Center}, {cardText(label, labelColor, "Gilroy-Medium", 16), Spacer(0),
                                                  cardText(value, "TextColor", "Gilroy-SemiBold", 16)}))
        .accessibilityIdentifier("activeCard.row." + label);
  };
  const Color dark = namedColor("DarkTextColor");
  std::vector<AnyView> bill{Divider().foregroundColor(colors::gray),
                            row("Subtotal", dark, order_tracking::moneyText(order.subTotal))};
  // Charges of zero get no row, which keeps the bill to the lines that apply; the subtotal and the
  // total are shown whatever their value.
  if (order.serviceCharge != 0)
    bill.push_back(row("Service charge", dark, order_tracking::moneyText(order.serviceCharge)));
  if (order.discount != 0) bill.push_back(row("Discount", dark, platform::foundation::doubleText(order.discount)));
  if (order.gratuity != 0) bill.push_back(row("Gratuity", dark, order_tracking::moneyText(order.gratuity)));
  if (order.tax != 0) bill.push_back(row("Restaurant Tax", dark, order_tracking::moneyText(order.tax)));
  bill.push_back(Divider().foregroundColor(colors::gray));
  bill.push_back(
      row("Total", colors::black, order_tracking::moneyText((order.subTotal + order.gratuity) + order.serviceCharge)));
  AnyView help = HStack({.alignment = Center, .spacing = 10}, {Image("ic_helpnew")
                                                                   .resizable()
                                                                   .renderingMode(RenderingMode::Template)
                                                                   .foregroundColor(namedColor("MainColor"))
                                                                   .frame(25, 25),
                                                               cardText("Help", "MainColor", "Gilroy-SemiBold", 24)})
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  bill.push_back(Button(help, [] {})
                     .frame({.maxWidth = kInfinity})
                     .frame(std::nullopt, 50)
                     .overlay(cardOutline(25, namedColor("MainColor")))
                     .padding(Vertical));
  children.push_back(VStack({.alignment = Center, .spacing = 10}, bill));
  return VStack({.alignment = Center}, children).accessibilityIdentifier("activeCard.details");
}

// Assembles the card from top to bottom: picture with heart, name and number, amount with the
// action button, date, estimate and, when unfolded, the details. The mode is read once at the
// start and picks the source of each part.
AnyView OrderHistoryRowView::body() const {
  const bool dineIn = isDineIn();
  const auto& order = model.get();
  // Bookings belong to the restaurant whose history is open, so its record is used; each order
  // brings its own restaurant.
  const RestaurantDetailModel& shown = dineIn ? restuarantData.get() : order.restaurant;
  auto self = *this;
  const std::string picture = firstPromotionImage(shown);
  // An empty or unparsable address gives the built-in preview picture. Emptiness is tested
  // separately, so the outcome does not depend on how the parser treats an empty text.
  AnyView image = platform::foundation::Url::parse(picture) && !picture.empty()
                      ? AnyView(remote::RemoteImage(picture).resizable()).frame(std::nullopt, 163)
                      : AnyView(Image("no_preview1").resizable()).background(AnyView(colors::gray));
  // The heart follows the favourites handed to the card, not a state of its own, so it changes
  // once the list is rebuilt with new ones. With favourites 3 and 8, an order from 8 shows it on.
  const bool liked =
      std::find(arrFavRestaurant.begin(), arrFavRestaurant.end(), order.restaurant.id) != arrFavRestaurant.end();
  auto like = linkBtnAction;
  AnyView heart = AnyView(RoundedButton{.imageName = ImageResource{liked ? "ic_Likeactive" : "ic_like"},
                                        .backgroundColor = colors::black.opacity(0.1),
                                        .size = 30,
                                        .buttonPressed =
                                            [like] {
                                              // `MyOrderView` passes no action for bookings, and
                                              // calling an empty `std::function` would throw,
                                              // hence the test.
                                              if (like) like();
                                            }})
                      .padding(10)
                      .padding(-5)
                      .accessibilityIdentifier(std::string("activeCard.like.") + (liked ? "on" : "off"));
  // The heart is an overlay added after the dark tint, so it lies above the tint and is not dimmed
  // by it. Both frames fix the height at 163, whichever picture is used.
  AnyView imageBlock = ZStack({image, AnyView(colors::black.opacity(0.3))})
                           .frame({.maxWidth = kInfinity})
                           .frame(std::nullopt, 163)
                           .overlay(heart, alignment::topTrailing);

  // A charity gift is kept outside `GrandTotal`, so it is added for orders: 20 and a gift of 1
  // show as 21. A booking's `total` is shown as it is.
  const double amount = dineIn ? dineModel->total : order.GrandTotal + order.charity;
  const auto count = dineIn ? history::itemCount(dineModel.get()) : history::itemCount(order);
  AnyView actionLabel =
      AnyView(dineIn ? cardText(showOrderItem.get() ? "Hide" : "Details", "TextColor", "Gilroy-Regular", 14)
                     : cardText("Track order", "TextColor", "Gilroy-Medium", 14))
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  AnyView summary =
      HStack({.alignment = Center},
             {HStack({.alignment = Center},
                     {cardText(order_tracking::moneyText(amount), "DarkTextColor", "Gilroy-Medium", 16),
                      Image("ic_darkdot"), cardText(history::itemsText(count), "DarkTextColor", "Gilroy-Medium", 16)}),
              Spacer(0),
              Button(actionLabel, [self] { self.actionButtonTapped(); })
                  .frame(100, 35)
                  .clipShape(Capsule())
                  .overlay(cardOutline(25, colors::black))
                  .padding(1)
                  .accessibilityIdentifier(dineIn ? "activeCard.details.toggle" : "activeCard.track")});
  std::vector<AnyView> dateLine;
  // A date that cannot be worked out leaves this line empty. For an order the delivery time is
  // joined to the date, so without a date the time is left out as well.
  if (dineIn) {
    if (auto date = history::ordinalDateText(dineModel->deliveryDate))
      dateLine.push_back(cardText(*date, "DarkTextColor", "Gilroy-Medium", 14));
  } else if (auto date = history::firstLineDate(order)) {
    dateLine.push_back(cardText(*date + " at " + order.deliveryTime, "DarkTextColor", "Gilroy-Medium", 14));
  }
  std::vector<AnyView> details{
      VStack({.alignment = Leading},
             {cardText(shown.restaurantName, "TextColor", "Gilroy-Bold", 16),
              AnyView(cardText(historyCardNumber(dineIn, dineModel.get(), order), "DarkTextColor", "Gilroy-Medium", 16))
                  .padding(Top, 5)}),
      summary, VStack({.alignment = Center}, dateLine)};
  // While an order is pending, the divider and the estimate are both left out.
  if (!order_tracking::isPending(order.status)) {
    details.push_back(AnyView(Divider()).padding(Vertical, 10));
    details.push_back(estimateSection());
  }
  if (showOrderItem.get()) details.push_back(detailsSection());
  // Order and booking ids are separate numbers that may coincide. The prefix keeps them apart:
  // order 7 is "activeCard.7" and booking 7 is "activeCard.dine.7".
  const std::string key = dineIn ? "dine." + cardKey(dineModel->id) : cardKey(order.id);
  return VStack({.alignment = Center}, {imageBlock, VStack({.alignment = Leading, .spacing = 5}, details).padding(10)})
      .background(AnyView(colors::white))
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3)
      .padding(2)
      .accessibilityIdentifier("activeCard." + key);
}

// --- the card of a finished order or a past booking ---

void OrderHistoryPreviewRowView::reorderAction() const {
  // Rebooking goes to the `qrview` page and leaves the basket alone; the checks below concern
  // orders.
  if (isDineIn()) {
    coordinators.object()->push(Page::plain(PageCase::qrview));
    return;
  }
  const auto& order = model;
  auto& basket = CartManager::shared();
  // The rule gets the restaurant and a small snapshot of the basket (whether it is empty and whose
  // it is) and returns a single step. The basket itself is not changed until the step is
  // `openMenu` or the diner confirms the alert.
  const auto step = history::reorderStep(order.restaurant, {basket.arrCartItem.empty(), basket.restaurant.get().id});
  // Hands a blocked reorder to the list screen. `showError` is set last because it brings the
  // alert up, and by then the name, the kind and the order to add on Confirm have to be in place.
  auto raise = [&](AlertType kind) {
    bindings.restarantName.set(order.restaurant.restaurantName);
    bindings.pendingReorder.set(order);
    bindings.actionType.set(kind);
    bindings.showError.set(true);
  };
  switch (step) {
    case history::ReorderStep::restaurantClosed:
      return raise(AlertType::closeResetaurnat);
    case history::ReorderStep::notAcceptingOrders:
      return raise(AlertType::notAcceptOrder);
    // The names cross over here: items from the same restaurant raise `clearBasket`, items from
    // another one raise `deleteCart`, whose message names the restaurant in the basket.
    case history::ReorderStep::replaceSameBasket:
      return raise(AlertType::clearBasket);
    case history::ReorderStep::replaceOtherBasket:
      return raise(AlertType::deleteCart);
    case history::ReorderStep::openMenu:
      reorderIntoBasket(order, *coordinators.object());
      return;
  }
}

// Builds the bottom row of a past card: the reorder or rebook button on the left and, pushed to
// the right by the spacer, the review button, the stars or nothing.
AnyView OrderHistoryPreviewRowView::actionRow() const {
  const bool dineIn = isDineIn();
  const std::string key = dineIn ? "dine." + cardKey(dineModel.id) : cardKey(model.id);
  auto self = *this;
  AnyView reorderLabel = AnyView(cardText(dineIn ? "Rebook" : "Reorder", colors::white, "Gilroy-Medium", 14))
                             .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  std::vector<AnyView> row{Button(reorderLabel, [self] { self.reorderAction(); })
                               .frame(90, 30)
                               .background(AnyView(dineIn ? colors::black : namedColor("MainColor")))
                               .clipShape(Capsule())
                               .accessibilityIdentifier((dineIn ? "pastCard.rebook." : "pastCard.reorder.") + key),
                           Spacer(0)};
  // `body` asks for the outcome with the same arguments, so the status text and the review element
  // on one card agree.
  const auto outcome = history::pastCardOutcome(model, orderhistryType);
  if (outcome.review == history::ReviewElement::addReview) {
    // The sheet is built later than the card, so its builder keeps its own copy of the order and
    // does not depend on the card still being there.
    const auto order = model;
    AnyView label = AnyView(cardText("Add Review", "MainColor", "Gilroy-Medium", 14))
                        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
    row.push_back(
        Button(label, [self] { self.writeRevieSheet.set(true); })
            .frame(100, 30)
            .overlay(cardOutline(25, namedColor("MainColor")))
            .sheet(
                writeRevieSheet.binding(),
                [order] {
                  // The list stays: the card turns into its stars once the list reloads.
                  return ScreenDirectory::shared().make(route::ReviewSheet{
                      .selectedOrder = order, .restaurantName = order.restaurant.restaurantName, .isDismiss = true});
                },
                SheetOptions{.detents = {Detent::height(700)}, .cornerRadius = 24})
            .accessibilityIdentifier("pastCard.addReview." + key));
  } else if (outcome.review == history::ReviewElement::stars) {
    // The stars display a saved rating. The binding is constant, so nothing can be written back to
    // the order through it.
    row.push_back(AnyView(StarsRatingView(Binding<double>::constant(static_cast<double>(model.review.rating)), false,
                                          namedColor("MainColor")))
                      .accessibilityIdentifier("pastCard.stars." + key));
  }
  return HStack({.alignment = Center}, row);
}

// Lays out a past card as a picture beside a column of texts and buttons, at a fixed height of
// 140.
AnyView OrderHistoryPreviewRowView::body() const {
  const bool dineIn = isDineIn();
  const auto& order = model;
  const RestaurantDetailModel& shown = dineIn ? restuarantData : order.restaurant;
  const std::string picture = firstPromotionImage(shown);
  AnyView image = platform::foundation::Url::parse(picture) && !picture.empty()
                      ? AnyView(remote::RemoteImage(picture).resizable())
                      : AnyView(Image("ic_logo").resizable().renderingMode(RenderingMode::Template))
                            .foregroundColor(colors::gray)
                            .frame(85, 50);
  // The frame is set on the whole block, so the column beside it gets the same width with either
  // picture, and the clip rounds the picture and its tint together.
  AnyView pictureBlock = ZStack({image, AnyView(colors::black.opacity(0.3))})
                             .frame(kPastCardPictureWidth, 140)
                             .clipShape(RoundedRectangle(12, CornerStyle::Continuous));
  // The amount follows the same rule as on the active card, charity included, so it does not
  // change when an order moves to the completed list.
  const double amount = dineIn ? dineModel.total : order.GrandTotal + order.charity;
  const auto count = dineIn ? history::itemCount(dineModel) : history::itemCount(order);
  const auto outcome = history::pastCardOutcome(order, orderhistryType);
  std::vector<AnyView> date;
  // A booking's date text is added unconditionally, an order's only when `firstLineDate` finds
  // one.
  if (dineIn)
    date.push_back(cardText(history::bookingDateText(dineModel), "DarkTextColor", "Gilroy-Medium", 13));
  else if (auto text = history::firstLineDate(order))
    date.push_back(cardText(*text, "DarkTextColor", "Gilroy-Medium", 13));
  const std::string key = dineIn ? "dine." + cardKey(dineModel.id) : cardKey(order.id);
  // The name is held to one line, since a long one would push the rest of the column beyond the
  // card's 140 points.
  AnyView column = VStack(
      {.alignment = Leading, .spacing = 10},
      {AnyView(cardText(shown.restaurantName, "TextColor", "Gilroy-SemiBold", 20)).lineLimit(1),
       cardText(historyCardNumber(dineIn, dineModel, order), "subdarkTextcolor", "Gilroy-Medium", 16),
       HStack({.alignment = Center},
              {cardText(order_tracking::moneyText(amount), "subdarkTextcolor", "Gilroy-Medium", 16),
               Image("ic_darkdot"), cardText(history::itemsText(count), "subdarkTextcolor", "Gilroy-Medium", 14)}),
       HStack({.alignment = Center, .spacing = 5},
              {AnyView(cardText(outcome.text, outcome.colorName.c_str(), "Gilroy-Medium", 13))
                   .accessibilityIdentifier("pastCard.outcome." + outcome.text + "." + key),
               Image("ic_darkdot"), VStack({.alignment = Center}, date)}),
       actionRow()});
  return CardShadowBackground(HStack({.alignment = Center, .spacing = kPastCardSpacing}, {pictureBlock, column})
                                  .frame(std::nullopt, 140))
      .padding(2)
      .accessibilityIdentifier("pastCard." + key);
}

// --- the loading placeholder ---

AnyView OrderHistoryShimmerView::body() const {
  // Makes a grey bar that takes the full width offered and a given height; the narrower bar beside
  // the button-sized one gets what the fixed 90 points leave.
  auto block = [](double height) {
    return AnyView(ShimmerView()).frame({.maxWidth = kInfinity}).frame(std::nullopt, height);
  };
  std::vector<AnyView> cards;
  // Three cards stand in for a list of unknown length. The bars of each add up to 200 + 100 + 30 +
  // 30 + 5 + 60 = 425 points before spacing, and the index serves as a stable id.
  for (int index = 0; index < 3; ++index) {
    cards.push_back(
        VStack({.alignment = Leading},
               {block(200).clipShape(RoundedRectangle(12, CornerStyle::Continuous)), block(100).padding(Horizontal, 10),
                HStack({.alignment = Center, .spacing = 16}, {block(30), AnyView(ShimmerView()).frame(90, 30)})
                    .padding(Horizontal, 10),
                block(30).padding(Horizontal, 10), block(5).padding(Horizontal, 10),
                block(60).padding(Horizontal, 10).padding(Bottom, 10)})
            .background(AnyView(colors::white))
            .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
            .shadow(colors::gray.opacity(0.3), 3)
            .padding(2)
            .id(static_cast<long long>(index)));
  }
  return VStack({.alignment = Center, .spacing = 16}, cards)
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading})
      .accessibilityIdentifier("OrderHistoryShimmerView");
}

}  // namespace yumbora
