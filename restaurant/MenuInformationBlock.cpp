/*
 * Builds the block of rows with the restaurant's details from one MenuInformationInput. Each row
 * comes from its own helper, menuInformationBlock stacks them from top to bottom, and the public
 * text functions format the numbers. The delivery flag steers two rows: it picks the highlighted
 * half of the toggle and the figures in the estimate strip. The block keeps no choice of its own:
 * a tap calls chooseDelivery, and the rows change once the caller builds the block again with the
 * new flag.
 */
#include "restaurant/MenuInformationBlock.h"

#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "restaurant/OpeningTimeRows.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Only "no", in whatever letter case, marks a service as unavailable; an empty or unknown text
// counts as offered.
bool menuServiceUnavailable(const std::string& offered) {
  return platform::foundation::text::lowercased(offered) == "no";
}

AnyView menuNameRow(const MenuInformationInput& input) {
  return HStack(
      {AnyView(TextX{.text = input.restaurant.restaurantName, .textColor = theme::textColor(), .font = theme::bold(24)})
           .layoutPriority(1)
           .accessibilityIdentifier("menu.name"),
       Spacer(), AnyView(Button(Image("ic_info"), input.openInfo)).accessibilityIdentifier("menu.info")});
}

AnyView menuRatingRow(const RestaurantDetailModel& restaurant) {
  std::vector<AnyView> parts{Image("ic_fillStar"), TextX{.text = menuRatingText(restaurant.averageRating),
                                                         .textColor = theme::textColor(),
                                                         .font = theme::semiBold(14)}};
  // Without reviews the count is left out together with the dot that parts it from the address, so
  // the row reads star, rating, pin, address.
  if (restaurant.totalReviews != 0) {
    parts.push_back(TextX{.text = menuReviewCountText(restaurant.totalReviews),
                          .textColor = theme::subdarkTextColor(),
                          .font = theme::medium(14)});
    parts.push_back(Image("ic_darkdot"));
  }
  parts.push_back(AnyView(Image("ic_location").renderingMode(RenderingMode::Template)).foregroundColor(colors::black));
  parts.push_back(AnyView(TextX{.text = restaurant.address, .textColor = theme::textColor(), .font = theme::medium(14)})
                      .lineLimit(2));
  return HStack({.alignment = Top, .spacing = 8}, parts)
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
      .accessibilityIdentifier("menu.rating");
}

AnyView menuStatusRow(const MenuInformationInput& input) {
  // The status and the allergy link have a fixed size and keep their full text, so the opening
  // line between them gets the width that is left and wraps to two lines at most. Its keptTogether
  // ranges are computed from the same string that is shown; a change to one has to be made to the
  // other.
  return HStack({.alignment = Top, .spacing = 5}, {AnyView(TextX{.text = input.restaurant.currentStatus,
                                                                 .textColor = theme::appGreenColor(),
                                                                 .font = theme::semiBold(16)})
                                                       .fixedSize(),
                                                   Image("ic_darkdot"),
                                                   AnyView(TextX{.text = input.openingLine,
                                                                 .textColor = theme::darkTextColor(),
                                                                 .font = theme::medium(14),
                                                                 .keptTogether = openingTimeRanges(input.openingLine)})
                                                       .lineLimit(2)
                                                       .accessibilityIdentifier("menu.hours"),
                                                   Image("ic_darkdot"),
                                                   AnyView(TextX{.text = "Allergen Info",
                                                                 .textColor = theme::subdarkTextColor(),
                                                                 .font = theme::medium(14),
                                                                 .showUnderLine = true})
                                                       .fixedSize()
                                                       .onTapGesture(input.openAllergies)
                                                       .accessibilityIdentifier("menu.allergies")})
      .frame({.maxWidth = kInfinity, .alignment = alignment::topLeading});
}

AnyView menuBadgesRow(const std::vector<AllergiesCellData>& badges) {
  std::vector<AnyView> icons;
  // The identifier is built from the image name, so two badges with the same image would share
  // one.
  for (const auto& badge : badges)
    icons.push_back(AnyView(Image(badge.imgName)).frame(22, 22).accessibilityIdentifier("menu.badge." + badge.imgName));
  return HStack({.spacing = 6}, icons).frame({.maxWidth = kInfinity, .alignment = alignment::leading});
}

// Makes one half of the toggle. The chosen half is white on the brand colour, the other half the
// reverse. An unavailable service just gets an extra line of text: the button still calls tap, so
// a caller that wants to refuse the choice has to do so itself.
AnyView menuModeButton(const char* title, const char* image, bool chosen, bool unavailable,
                       const std::function<void()>& tap, const char* identifier) {
  Color foreground = chosen ? colors::white : theme::mainColor();
  // The label stretches to whatever room it is offered, so it fills the button's 160 by 50 points
  // instead of hugging its text.
  AnyView label =
      VStack({HStack({.spacing = 12}, {AnyView(Image(image).resizable().renderingMode(RenderingMode::Template))
                                           .foregroundColor(foreground)
                                           .frame(25, 25),
                                       TextX{.text = title, .textColor = foreground, .font = theme::semiBold(16)}}),
              If(unavailable,
                 TextX{.text = "Unavailable", .textColor = theme::darkTextColor(), .font = theme::regular(12)})})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  return AnyView(Button(label, tap))
      .frame(160, 50)
      .background(chosen ? theme::mainColor() : colors::white)
      .clipShape(theme::cardShape())
      .shadow(Color(0, 0, 0, 0.15), 2, 0.5, 1)
      .accessibilityIdentifier(identifier);
}

AnyView menuModeToggle(const MenuInformationInput& input) {
  // Copied so that the two closures own the callback, as input is a reference that may be gone
  // when the tap comes. The callback has to be set: the closures call it unchecked, and an empty
  // std::function throws std::bad_function_call.
  auto choose = input.chooseDelivery;
  bool delivery = input.isDeliverySelected;
  return HStack(
             {menuModeButton(
                  "Delivery", "ic_delivered", delivery, menuServiceUnavailable(input.restaurant.restaurantDelivery),
                  [choose] { choose(true); }, "menu.delivery"),
              Spacer(),
              menuModeButton(
                  "Collection", "ic_collection", !delivery, menuServiceUnavailable(input.restaurant.restaurantPickup),
                  [choose] { choose(false); }, "menu.collection")})
      .padding(10);
}

// For delivery the time and the minimum order sit at the two ends with a spacer between them. For
// collection there is no minimum order, and a second spacer in front moves the time to the middle.
// An estimate of "30" reads "30 Min"; the unit is appended even to an empty estimate.
AnyView menuEstimateStrip(const MenuInformationInput& input) {
  bool delivery = input.isDeliverySelected;
  const auto& restaurant = input.restaurant;
  auto pair = [](const std::string& value, const char* caption) {
    return AnyView(
               VStack({TextX{.text = value, .textColor = theme::textColor(), .font = theme::semiBold(14)},
                       TextX{.text = caption, .textColor = theme::subdarkTextColor(), .font = theme::semiBold(14)}}))
        .fixedSize();
  };
  AnyView time = AnyView(pair((delivery ? restaurant.estimatetime : restaurant.pickupestimatetime) + " Min",
                              delivery ? "Delivery Time" : "Collection Time"))
                     .accessibilityIdentifier("menu.estimate");
  AnyView minimum = delivery ? AnyView(pair(menuMinimumOrderText(restaurant.minimumOrder), "Min. Order"))
                                   .accessibilityIdentifier("menu.minimumOrder")
                             : AnyView(VStack({}));
  return HStack({If(!delivery, Spacer()), time, Spacer(), minimum}).padding(Horizontal, 40);
}

}  // namespace

std::string menuMinimumOrderText(double minimumOrder) {
  // Writing the pound sign as an escape keeps the text independent of the encoding the source is
  // saved in.
  return "\u00a3 " + platform::foundation::doubleText(minimumOrder);
}

std::string menuRatingText(double averageRating) { return platform::foundation::doubleText(averageRating); }

// Zero is not treated specially here and gives "(0)"; menuRatingRow is what leaves the count out.
std::string menuReviewCountText(std::int64_t totalReviews) {
  // Appended rather than prefixed: gcc's optimiser misreads the insert a prefix makes as an overflow.
  return std::string("(").append(std::to_string(totalReviews)).append(")");
}

AnyView menuInformationBlock(const MenuInformationInput& input) {
  std::vector<AnyView> rows{menuNameRow(input), menuRatingRow(input.restaurant), menuStatusRow(input)};
  // An empty row would still be a child of the stack and widen the gap by another 12 points, so it
  // is not added at all.
  if (!input.badges.empty()) rows.push_back(menuBadgesRow(input.badges));
  rows.push_back(menuModeToggle(input));
  rows.push_back(menuEstimateStrip(input));
  rows.push_back(Divider());
  return VStack({.spacing = 12}, rows);
}

}  // namespace yumbora
