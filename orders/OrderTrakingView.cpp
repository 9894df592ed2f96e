/*
 * Draws the tracking screen for one order and handles its taps, refreshes and notifications.
 * body() stacks the cards from the order record held by the view model, while the wording, amounts
 * and status decisions come from the functions in order_tracking. Appearing, pulling down and a
 * matching notification lead to the same fetch in that view model, and the cards read whatever
 * record it then holds. The order can arrive after the screen is already up, so code that needs
 * the restaurant during drawing or on a tap goes through restaurant() and not through the record
 * the screen was opened with.
 */
#include "orders/OrderTrakingView.h"

#include <iostream>

#include "addresses/LocationManager.h"
#include "app/AppGlobals.h"
#include "app/Page.h"
#include "app/ScreenDirectory.h"
#include "discovery/RestaurantMapView.h"
#include "network/StoredValues.h"
#include "orders/OrderTrackingRules.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Number.h"
#include "platform/maps/MapViewRegion.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;
namespace rules = order_tracking;

namespace {

Font trackingFont(const char* face, double size) { return Font::custom(face, size); }
Color trackingColor(const char* name) { return namedColor(name); }

AnyView trackingText(std::string text, const char* color, const char* face, double size) {
  return TextX{.text = std::move(text), .textColor = trackingColor(color), .font = trackingFont(face, size)};
}
AnyView trackingWhiteText(std::string text, const char* face, double size) {
  return TextX{.text = std::move(text), .textColor = colors::white, .font = trackingFont(face, size)};
}

// The white card every section of the screen stands on.
AnyView trackingCard(const AnyView& content) {
  // The order of the modifiers matters: the padding comes before the white background so that the
  // white covers it, and the shadow comes after the clip so that it follows the rounded outline
  // and is not cut off by it.
  return content.padding()
      .background(AnyView(colors::white))
      .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
      .shadow(colors::secondary.opacity(0.15), 15);
}

// The outline is laid over buttons, so it must not take part in hit testing; otherwise it could
// catch taps meant for the button beneath it.
AnyView trackingOutline(const ShapeSpec& shape, const Color& color) {
  return AnyView(shape.stroke(color, 1)).allowsHitTesting(false);
}

}  // namespace

// Decided anew on every call from the two records as they stand, so the answer can change between
// calls once the order arrives. Callers that need several fields from one restaurant keep the
// result in a local.
RestaurantDetailModel OrderTrakingView::restaurant() const {
  return rules::shownRestaurant(resturantData.get(), profileVM.object()->orderDetailModel.get());
}

// Stores the wall clock as hours and minutes, for example "19:05". It runs once on appearing, so
// that a value is there before the timer first fires, and then on each tick received in body().
void OrderTrakingView::clockTick() const {
  platform::foundation::DateFormatter formatter("HH:mm");
  currentTime.set(formatter.string(platform::foundation::Date::now()));
}

// Starts both requests without waiting for the order. The distance is asked for with the record
// the screen was opened with; when that record is empty, the change handler at the end of body()
// asks again with the order's own restaurant. The screen name set here is cleared in the disappear
// handler, so the two must be changed together.
void OrderTrakingView::onAppearAction() const {
  clockTick();
  std::clog << "Tracking restaurant: " << resturantData->id << " " << resturantData->restaurantName << std::endl;
  activeScreenName = "TrackOrder";
  auto vm = profileVM.object();
  vm->fetchOrderDetail(false, orderID.get());
  vm->fetchRouteDistance(resturantData.get());
}

// The payload may carry the id as text or as a JSON integer, so "42" and 42 both match order 42.
// Any other type, or text that is not wholly a number, leaves the id empty and the notification is
// dropped, as is one that names a different order. The payload only triggers the fetch; no order
// data is taken from it.
void OrderTrakingView::onOrderNotification(const platform::foundation::Json& object) const {
  std::optional<std::int64_t> id;
  if (object.is_string()) id = rules::notifiedOrderId(object.get<std::string>());
  if (object.is_number_integer()) id = object.get<std::int64_t>();
  if (!id || *id != orderID.get()) return;
  profileVM.object()->fetchOrderDetail(false, orderID.get());
}

// Asks for the order alone; the route distance is not requested again by a pull.
void OrderTrakingView::refresh() const { profileVM.object()->fetchOrderDetail(false, orderID.get()); }

// Two ways out: normally only this screen is dismissed, but when it was reached with isFromOrder
// set, the coordinator goes back to the tab shell instead of to the screen before this one.
void OrderTrakingView::backAction() const {
  if (!isFromOrder) return presentationMode.get().dismiss();
  coordinator.object()->returnToTabShell();
}

// Uses the restaurant being shown, so after opening from a push the menu is that of the order's
// restaurant once it has arrived. The distance is handed over as text, and the cuisine list is
// left empty.
void OrderTrakingView::openRestaurantMenu() const {
  const auto shown = restaurant();
  coordinator.object()->push(Page::exploremenu({.id = shown.id,
                                                .distance = platform::foundation::doubleText(shown.distance),
                                                .deliveryCharge = shown.deliveryCharges,
                                                .arrCusiness = {},
                                                .isFromLoadMore = false}));
}

// Takes a copy of the order first, so the id and the details passed to the chat come from the same
// record.
void OrderTrakingView::openOrderHelpChat() const {
  const auto order = profileVM.object()->orderDetailModel.get();
  coordinator.object()->push(Page::chatView({.restaurantId = std::to_string(restaurant().id),
                                             .restaurantLogo = restaurant().logo,
                                             .orderId = order.id,
                                             .orderDetails = order}));
}

// Needs a stored current address as the starting point. The link is built from that address and
// the shown restaurant, and it is opened only if the opener reports that it can handle it;
// otherwise the tap does nothing.
void OrderTrakingView::openDirections() const {
  auto current = StoredValues::currentAddress();
  // Without a current address there is no start: ask for the location instead; a later tap tries again.
  if (!current) return LocationManager::shared().askPermission();
  auto& opener = platform::services::ExternalOpener::shared();
  auto link = rules::directionsLink(opener.mapsSite(), current, restaurant());
  if (!link || !opener.canOpen(*link)) return;
  opener.open(*link);
}

// The flag is flipped inside the animation block so that the item list opens and closes with a
// transition instead of jumping.
void OrderTrakingView::toggleOrderItems() const {
  withAnimation(Animation::easeInOut(), [&] { showOrderItem.set(!showOrderItem.get()); });
}

// Only sets the flag; the sheet bound to it in body() does the presenting.
void OrderTrakingView::startReview() const {
  withAnimation(Animation::easeOut(), [&] { writeReview.set(true); });
}

// Builds one or two lines: the title is left out when the rules give none, so a pending order
// shows the main line alone. A delivered order has its main line in the semi-bold face, any other
// status in bold.
AnyView OrderTrakingView::estimatedTimeBlock() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  std::vector<AnyView> lines;
  if (auto title = rules::estimateTitle(order))
    lines.push_back(
        AnyView(trackingWhiteText(*title, "Gilroy-Medium", 16)).accessibilityIdentifier("tracking.estimateTitle"));
  const bool delivered = rules::isDeliveredExactly(order.status);
  lines.push_back(
      AnyView(trackingWhiteText(rules::estimateMainLine(order), delivered ? "Gilroy-SemiBold" : "Gilroy-Bold", 18))
          .accessibilityIdentifier("tracking.estimate"));
  return VStack({.alignment = Leading, .spacing = 16}, lines);
}

AnyView OrderTrakingView::reviewButton() const {
  // The callback runs after this function has returned, so it holds a copy of the view and not a
  // pointer to this one. The same pattern is used for the other tap handlers on this screen.
  auto self = *this;
  AnyView label =
      HStack({.alignment = Center, .spacing = 20}, {trackingWhiteText("Leave a review", "Gilroy-SemiBold", 18),
                                                    Image("ic_orderchatLeave").resizable().frame(25, 25)})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  return Button(label, [self] { self.startReview(); })
      .frame(250, 40)
      .background(AnyView(colors::black.opacity(0.3)))
      .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
      .accessibilityIdentifier("tracking.review");
}

// A failed order takes the early return and gets only the rejection banner: no estimate, icon or
// review button. For the rest, the review button depends on the exact text "Delivered"; a status
// of "delivered" would get neither the button nor the green card.
AnyView OrderTrakingView::statusSection() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  if (rules::isFailed(order.status)) {
    return AnyView(trackingWhiteText(rules::rejectionText(order), "Gilroy-Medium", 16))
        .frame({.maxWidth = kInfinity})
        .padding(Vertical, 16)
        .background(AnyView(trackingColor("MainColor")))
        .clipShape(RoundedRectangle(8, CornerStyle::Continuous))
        .accessibilityIdentifier("tracking.rejected");
  }
  std::vector<AnyView> rows{
      HStack({.alignment = Center},
             {estimatedTimeBlock(), Spacer(),
              Image(rules::statusIconName(order.status))
                  .resizable()
                  .renderingMode(RenderingMode::Template)
                  .foregroundColor(colors::white)
                  .frame(40, 40)
                  .padding(Vertical, 10)
                  .accessibilityIdentifier("tracking.statusIcon." + rules::statusIconName(order.status))})};
  if (rules::isDeliveredExactly(order.status)) rows.push_back(reviewButton());
  // Kept in a local because the name is used twice: as the colour to look up and as the end of the
  // accessibility identifier, which lets a UI test tell which colour was chosen.
  const auto colorName = rules::statusCardColorName(order.status);
  return VStack({.alignment = Center, .spacing = 20}, rows)
      .padding(16)
      .background(AnyView(trackingColor(colorName.c_str())))
      .clipShape(RoundedRectangle(8, CornerStyle::Continuous))
      .padding(Top)
      .accessibilityIdentifier("tracking.statusCard." + colorName);
}

// Shows the restaurant, the total and the order number, then a summary row whose button opens the
// item list below it. The logo and the name both lead to the restaurant's menu.
AnyView OrderTrakingView::orderSummaryCard() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const auto shown = restaurant();
  auto self = *this;
  // A restaurant without a logo address gets the bundled placeholder, so no remote image is
  // created for an empty address. Both variants are 50 by 50, which keeps the badge the same size
  // either way.
  AnyView logo = shown.logo.empty() ? AnyView(Image("no_preview").resizable().frame(50, 50))
                                    : AnyView(remote::RemoteImage(shown.logo).resizable().frame(50, 50));
  // The image sits in an 80 by 80 frame, and the corner radius of 40 is half of that, which makes
  // the white backing round.
  AnyView badge = logo.frame(80, 80)
                      .background(AnyView(colors::white).clipShape(RoundedRectangle(40, CornerStyle::Continuous)))
                      .shadow(colors::black.opacity(0.2), 5)
                      .onTapGesture([self] { self.openRestaurantMenu(); })
                      .accessibilityIdentifier("tracking.logo");
  AnyView nameRow =
      HStack({.alignment = Center},
             {AnyView(trackingText(shown.restaurantName, "TextColor", "Gilroy-SemiBold", 18))
                  .onTapGesture([self] { self.openRestaurantMenu(); })
                  .accessibilityIdentifier("tracking.restaurantName"),
              Spacer(),
              AnyView(trackingText(rules::moneyText(rules::orderTotal(order)), "TextColor", "Gilroy-Medium", 18))
                  .accessibilityIdentifier("tracking.amount")});
  AnyView numberRow =
      HStack({.alignment = Center}, {Image("ic_orderNew").resizable().frame(15, 20),
                                     trackingText("Order No: " + order.orderNo, "TextColor", "Gilroy-Medium", 16)})
          .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
  std::vector<AnyView> summary{trackingText(rules::itemCountText(order), "subdarkTextcolor", "Gilroy-Medium", 14),
                               trackingText("\u2022", "subdarkTextcolor", "Gilroy-Medium", 16)};
  // The date is added only when the order's first line has a readable one; the spacer after it
  // keeps the toggle at the right edge in both cases.
  if (auto date = rules::lineDateText(order, " | "))
    summary.push_back(trackingText(*date, "subdarkTextcolor", "Gilroy-Medium", 14));
  summary.push_back(Spacer());
  AnyView toggleLabel =
      AnyView(trackingText(showOrderItem.get() ? "Hide" : "View Order", "TextColor", "Gilroy-Medium", 11))
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  summary.push_back(Button(toggleLabel, [self] { self.toggleOrderItems(); })
                        .frame(80, 30)
                        .overlay(trackingOutline(RoundedRectangle(25, CornerStyle::Continuous), colors::black))
                        .accessibilityIdentifier("tracking.toggleItems"));
  std::vector<AnyView> items{HStack({.alignment = Top}, summary)};
  // The details are built only while the list is open, so a closed card does no work for the lines
  // and price rows.
  if (showOrderItem.get()) items.push_back(orderDetailsContent());
  AnyView itemsSection = VStack({.alignment = Center}, items).frame({.alignment = alignment::topLeading});
  return VStack({.alignment = Center, .spacing = 16}, {badge, nameRow, numberRow, itemsSection});
}

// Draws one ordered item. The captions for add-ons and variant appear only together with their
// text, so an item without them shows just its name. The price is the line's totalPrice as stored;
// it is not multiplied by the quantity in the badge.
AnyView OrderTrakingView::orderLineCard(const UserCartModel& line) const {
  std::vector<AnyView> texts{trackingText(line.itemName, "TextColor", "Gilroy-Medium", 14)};
  if (!line.formatedAddon.empty()) {
    texts.push_back(trackingText("Addons", "TextColor", "Gilroy-Medium", 14));
    texts.push_back(trackingText(line.formatedAddon, "TextColor", "Gilroy-Regular", 12));
  }
  if (!line.varaint.empty()) {
    texts.push_back(trackingText("Variant", "TextColor", "Gilroy-Medium", 14));
    texts.push_back(trackingText(line.varaint, "DarkTextColor", "Gilroy-Medium", 16));
  }
  AnyView badge = AnyView(trackingText(std::to_string(line.itemQuauntity), "TextColor", "Gilroy-Medium", 14))
                      .padding(EdgeInsets{5, 8, 5, 8})
                      .background(AnyView(trackingColor("DarkTextColor").opacity(0.7)))
                      .clipShape(RoundedRectangle(3, CornerStyle::Continuous));
  return VStack({.alignment = Center, .spacing = 16},
                {HStack({.alignment = Top, .spacing = 10},
                        {badge, VStack({.alignment = Leading, .spacing = 5}, texts), Spacer(0),
                         trackingText(rules::moneyText(line.totalPrice), "TextColor", "Gilroy-Medium", 14)})})
      .padding(Vertical, 10)
      .accessibilityIdentifier("tracking.line." + std::to_string(line.id));
}

// Shows the same orderTotal as the summary card, so the two amounts agree. The corner radius of 25
// is half the fixed height of 50, which gives the outline fully rounded ends.
AnyView OrderTrakingView::paymentBox() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  return HStack({.alignment = Center},
                {trackingText(rules::moneyText(rules::orderTotal(order)), "TextColor", "Gilroy-Medium", 18),
                 AnyView(trackingText(rules::paymentSentence(order), "TextColor", "Gilroy-Medium", 16))
                     .accessibilityIdentifier("tracking.paymentSentence")})
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, 50)
      .overlay(trackingOutline(RoundedRectangle(25, CornerStyle::Continuous), colors::secondary))
      .padding(1)
      .accessibilityIdentifier("tracking.paymentBox");
}

// The content of the opened summary card, from top to bottom: items, price rows, divider, total,
// points if there are any, and the payment box.
AnyView OrderTrakingView::orderDetailsContent() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  std::vector<AnyView> children;
  // Entries are pointers and may be null; those are skipped before being dereferenced. Each card
  // is keyed by its line's id so that it keeps its identity when the list is rebuilt, which relies
  // on ids being distinct within an order.
  for (const auto& line : order.arrCarts)
    if (line) children.push_back(orderLineCard(*line).id(static_cast<long long>(line->id)));
  // The identifier is made from the label, so rewording a label in the rules also changes the
  // identifier a UI test would look up.
  auto priceRow = [](const rules::PriceRow& row) {
    return AnyView(HStack({.alignment = Center},
                          {trackingText(row.label, "DarkTextColor", "Gilroy-Medium", 16), Spacer(0),
                           trackingText(rules::moneyText(row.amount), "TextColor", "Gilroy-Medium", 14)}))
        .accessibilityIdentifier("tracking.row." + row.label);
  };
  for (const auto& row : rules::priceRows(order)) children.push_back(priceRow(row));
  children.push_back(Divider().foregroundColor(trackingColor("DarkTextColor")));
  children.push_back(priceRow(rules::totalRow(order)));
  if (auto points = rules::pointsLine(order))
    children.push_back(trackingText(*points, "TextColor", "Gilroy-Medium", 18));
  children.push_back(paymentBox());
  return VStack({.alignment = Center, .spacing = 16}, children).accessibilityIdentifier("tracking.details");
}

// Does not check for an empty note itself; body() adds this card only when there is text.
AnyView OrderTrakingView::orderNoteContent() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  return VStack({.alignment = Leading, .spacing = 10},
                {trackingText("Order Note", "TextColor", "Gilroy-SemiBold", 18),
                 trackingText(order.orderDesription, "subdarkTextcolor", "Gilroy-Medium", 16)})
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading});
}

// The coordinates are stored as text and converted here. A value that does not read wholly as a
// number becomes 0, so the map is still built, centred on 0 for that axis.
AnyView OrderTrakingView::restaurantMap() const {
  const auto shown = restaurant();
  const platform::maps::Coordinate centre{rules::coordinateValue(shown.latitude),
                                          rules::coordinateValue(shown.longlitude)};
  return MapView(platform::maps::regionAround(centre, 3000, 3000), std::nullopt, shown,
                 selectionMapRestaurant.binding());
}

// Time and address are laid out for every order, while the map with its directions badge is added
// only when the rules ask for it. The icon width is a parameter of the heading helper because the
// two icons have different proportions: 20 and 15 wide at the same height of 20.
AnyView OrderTrakingView::deliveryDetailsContent() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const auto shown = restaurant();
  auto heading = [](const char* icon, double width, const std::string& title) {
    return AnyView(
        HStack({.alignment = Center, .spacing = 16}, {Image(icon)
                                                          .resizable()
                                                          .renderingMode(RenderingMode::Template)
                                                          .foregroundColor(trackingColor("MainColor"))
                                                          .frame(width, 20),
                                                      trackingText(title, "TextColor", "Gilroy-SemiBold", 18)}));
  };
  std::vector<AnyView> children{heading("ic_timerblue", 20, rules::timeHeading(order))};
  if (auto date = rules::lineDateText(order, ", "))
    children.push_back(trackingText(*date, "subdarkTextcolor", "Gilroy-Medium", 14));
  children.push_back(heading("ic_home_location", 15, rules::addressHeading(order)));
  children.push_back(AnyView(trackingText(rules::addressLine(order, shown), "subdarkTextcolor", "Gilroy-Medium", 14))
                         .accessibilityIdentifier("tracking.address"));
  if (rules::showsMap(order)) {
    auto self = *this;
    AnyView badge = HStack({.alignment = Center},
                           {trackingWhiteText(profileVM.object()->distance.get() + " miles", "Gilroy-Regular", 12),
                            Image("ic_darkdot").renderingMode(RenderingMode::Template).foregroundColor(colors::white),
                            trackingWhiteText("Open in maps", "Gilroy-Regular", 12)})
                        .padding(Vertical, 10)
                        .padding(Horizontal, 10)
                        .background(AnyView(colors::black.opacity(0.4)))
                        .clipShape(Capsule())
                        .onTapGesture([self] { self.openDirections(); })
                        .accessibilityIdentifier("tracking.openInMaps");
    // The negative insets on three sides push the map out into the card's own padding, while the
    // 10 at the top keeps it clear of the address. The badge is laid over the map after that, at
    // its bottom edge, so its tap opens the directions.
    children.push_back(VStack({.alignment = Center}, {restaurantMap()})
                           .padding(EdgeInsets{10, -16, -16, -16})
                           .overlay(badge, alignment::bottom)
                           .frame({.maxWidth = kInfinity})
                           .frame(std::nullopt, 244)
                           .accessibilityIdentifier("tracking.map"));
  }
  return VStack({.alignment = Leading, .spacing = 16}, children)
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading});
}

// Draws one step and, except on the last row, the six dots leading to the next. The index counts
// from 0 and must lie within the step texts, as the lookups are not range-checked. A step is
// marked once reached is at least its index, but its dots are coloured only once reached has gone
// past it. With reached at 2 of 5 rows, steps 0 to 2 are marked, the dots after 0 and 1 are
// coloured, and those after 2 stay grey.
AnyView OrderTrakingView::stepRow(int index, int reached, int rows, bool delivery) const {
  const auto& steps = delivery ? rules::deliverySteps() : rules::collectionSteps();
  const bool isReached = reached >= index;
  std::vector<AnyView> children{
      HStack({.alignment = Center, .spacing = 16},
             {AnyView(Image(isReached ? "ic_orderTrackNew" : "ic_circledarkblank"))
                  .accessibilityIdentifier("tracking.step." + std::to_string(index) +
                                           (isReached ? ".reached" : ".unreached")),
              Image(steps.images[index]),
              VStack({.alignment = Leading},
                     {trackingText(steps.titles[index], "TextColor", "Gilroy-SemiBold", 16),
                      // The whole description, on as many lines as it needs.
                      AnyView(trackingText(steps.descriptions[index], "subdarkTextcolor", "Gilroy-Medium", 12))
                          .fixedSize(false, true)})})
          .frame({.width = 300, .alignment = alignment::leading})
          .offset(0, -5)};
  if (index != rows - 1) {
    const Color dot = reached > index ? trackingColor("MainColor") : colors::secondary;
    for (int i = 0; i < 6; ++i)
      children.push_back(AnyView(Circle().fill(dot)).frame(5, 5).padding(Leading, 7).offset(0, -10));
  }
  return VStack({.alignment = Leading, .spacing = 8}, children);
}

// Must not be called for an order without a timeline: anything other than delivery is drawn as
// collection here, and body() makes that check beforehand.
AnyView OrderTrakingView::timelineCard() const {
  const auto& order = profileVM.object()->orderDetailModel.get();
  const auto timeline = rules::timelineOf(order);
  const bool delivery = timeline == rules::Timeline::delivery;
  // The delivery count comes from the view's own state and must not exceed the number of delivery
  // step texts. Collection has rows 0 to 2, so a reached index of 2 or 3 marks all three.
  const int rows = delivery ? numberOfSteps.get() : 3;
  const int reached = delivery ? rules::deliveryStepIndex(order.status) : rules::collectionStepIndex(order.status);
  std::vector<AnyView> children;
  for (int index = 0; index < rows; ++index)
    children.push_back(stepRow(index, reached, rows, delivery).id(static_cast<long long>(index)));
  return trackingCard(VStack({.alignment = Center, .spacing = 0}, children)
                          .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading}))
      .accessibilityIdentifier(delivery ? "tracking.timeline.delivery" : "tracking.timeline.collection");
}

// The label is stretched to the full width and height so that it fills the 50-high button. The
// chat it opens is given the order as it stands at the moment of the tap.
AnyView OrderTrakingView::helpButton() const {
  auto self = *this;
  AnyView label =
      HStack({.alignment = Center, .spacing = 10}, {Image("ic_helpnew")
                                                        .resizable()
                                                        .renderingMode(RenderingMode::Template)
                                                        .foregroundColor(trackingColor("MainColor"))
                                                        .frame(25, 25),
                                                    trackingText("Help", "MainColor", "Gilroy-SemiBold", 24)})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  return Button(label, [self] { self.openOrderHelpChat(); })
      .frame({.height = 50, .maxWidth = kInfinity})
      .overlay(trackingOutline(RoundedRectangle(25, CornerStyle::Continuous), trackingColor("MainColor")))
      .padding(Vertical)
      .accessibilityIdentifier("tracking.help");
}

// A half-transparent white layer that ignores the safe area, so the content stays visible
// underneath while the spinner is shown.
AnyView OrderTrakingView::loadingOverlay() const {
  return ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(trackingColor("MainColor")).scaleEffect(2)})
      .accessibilityIdentifier("tracking.loading");
}

// Assembles the sections in a fixed order, leaving out the note when it is empty and the timeline
// when the order has failed. Only the sections scroll; the header sits above the scroll view and
// stays in place.
AnyView OrderTrakingView::body() const {
  auto vm = profileVM.object();
  const auto& order = vm->orderDetailModel.get();
  auto self = *this;
  std::vector<AnyView> sections{statusSection(), trackingCard(orderSummaryCard())};
  if (!order.orderDesription.empty()) sections.push_back(trackingCard(orderNoteContent()).padding(1));
  sections.push_back(trackingCard(deliveryDetailsContent()));
  if (rules::timelineOf(order) != rules::Timeline::none) sections.push_back(timelineCard());
  sections.push_back(helpButton());

  AnyView content =
      VStack({.alignment = Center},
             {AnyView(HeaderView(HeaderTypes::normal, "Track Order", [self] { self.backAction(); }))
                  .padding(Horizontal, 10),
              ScrollView(ScrollOptions{.showsIndicators = false}, VStack({.alignment = Center, .spacing = 16}, sections)
                                                                      .frame({.maxWidth = kInfinity})
                                                                      .padding(Horizontal, 10))
                  .refreshable([self] { self.refresh(); })})
          .background(AnyView(trackingColor("BGColor")).ignoresSafeArea());
  // Copies, not references: the sheet's builder may run after this function has returned, and it
  // then uses the order and name from this drawing pass.
  const auto review = order;
  const auto restaurantName = restaurant().restaurantName;
  // The overlay comes second in the stack so that it lies above the content. The modifiers below
  // attach the sheet and the screen's events to the whole stack, not to a single card.
  return ZStack({content, If(vm->inProgress.get(), loadingOverlay())})
      .navigationBarBackButtonHidden(true)
      .sheet(
          writeReview.binding(),
          [review, restaurantName] {
            return ScreenDirectory::shared().make(
                route::ReviewSheet{.selectedOrder = review, .restaurantName = restaurantName, .isDismiss = false});
          },
          SheetOptions{.detents = {Detent::height(710)}, .cornerRadius = 24})
      .onAppear([self] { self.onAppearAction(); })
      // Opened from a push, the route goes to the order's own restaurant once the order has arrived.
      .onChange<std::int64_t>(
          order.restaurant.id,
          [self](const std::int64_t&) {
            // Restaurant id 0 marks the empty record of a screen opened from a push. When the
            // order's restaurant id goes from 0 to, say, 7, the distance is requested for
            // restaurant 7. A screen opened with a real restaurant skips this, since its distance
            // was already requested on appearing.
            if (self.resturantData->id == 0 && self.profileVM.object()->orderDetailModel.get().restaurant.id != 0)
              self.profileVM.object()->fetchRouteDistance(self.restaurant());
          })
      .onDisappear([] { activeScreenName.clear(); })
      .onReceive(trackOrder,
                 [self](const platform::foundation::Notification& note) { self.onOrderNotification(note.object); })
      .onReceive(timer, [self](const auto&) { self.clockTick(); })
      .accessibilityIdentifier("OrderTrakingView");
}

}  // namespace yumbora
