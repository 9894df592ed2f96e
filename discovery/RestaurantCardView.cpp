/*
 * Builds a restaurant's card from plain values: small static functions turn numbers, status and
 * cuisine ids into texts, and body lays them out. The picture area is stacked first, with the
 * offer, heart and status over it, then the text block, and both go into one frame of fixed
 * height. Nothing is stored or changed here, so a new state shows only when the builder makes the
 * card again.
 */
#include "discovery/RestaurantCardView.h"

#include <algorithm>

#include "models/RestaurantFilters.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/UI.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/AutoScrollingText.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kCardHeight = 280;
constexpr double kPictureHeight = 163;

AnyView cardPicture(const RestaurantDetailModel& restaurant) {
  // Only the first promotion is considered. Without one, or with an address that does not parse,
  // the grey logo is drawn instead, and the spacer holds it at the top of the picture area.
  if (!restaurant.arrPromotionList.empty() && platform::foundation::Url::parse(restaurant.arrPromotionList[0].imageUrl))
    return AnyView(remote::RemoteImage(restaurant.arrPromotionList[0].imageUrl).resizable())
        .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  return VStack({Image("ic_logo")
                     .resizable()
                     .renderingMode(RenderingMode::Template)
                     .frame(160, 90)
                     .foregroundColor(colors::gray)
                     .padding(Top, 20),
                 Spacer()});
}

}  // namespace

std::string RestaurantCardView::ratingText(double rating) { return platform::foundation::doubleText(rating); }
std::string RestaurantCardView::timeText(const std::string& estimate) { return estimate + " min"; }
std::string RestaurantCardView::distanceLine(double miles) { return platform::foundation::format("%.2f miles", miles); }
// The currency sign is not part of this text, as body draws it in a label of its own: 12 gives
// "12.0 min." here.
std::string RestaurantCardView::minimumOrderText(double minimum) {
  return platform::foundation::format("%.1f min.", minimum);
}
// Lowercasing first makes "Closed" and "CLOSED" match. Any other status gives an empty text, which
// body takes as the sign to add no line over the picture.
std::string RestaurantCardView::statusLine(const std::string& currentStatus) {
  auto status = platform::foundation::text::lowercased(currentStatus);
  if (status == "closed") return "Currently Closed";
  if (status == "preorder") return "Taking pre-orders";
  return {};
}

std::vector<std::string> RestaurantCardView::cuisineNames(const RestaurantDetailModel& restaurant,
                                                          const std::vector<CuisineModel>& catalogue) {
  auto ids = cuisineIds(restaurant);
  std::vector<std::string> names;
  // An id the catalogue lacks adds no name, so with an empty catalogue the card's cuisine line
  // stays blank.
  for (const auto& cuisine : catalogue)
    if (ids.contains(cuisine.id)) names.push_back(cuisine.name);
  return names;
}

AnyView RestaurantCardView::body() const {
  const auto& r = restuarantDetails;
  // The heart's image depends only on the ids handed in, so a tap does not change it until the
  // card is built again with a new list.
  const bool favourite = std::find(arrFavRestaurant.begin(), arrFavRestaurant.end(), r.id) != arrFavRestaurant.end();
  std::vector<AnyView> topRow;
  if (!r.arrOfferTexts.empty())
    topRow.push_back(AnyView(AutoScrollingText(r.arrOfferTexts[0].offerName, 0.2)).padding(Leading, 10));
  // Added with or without an offer, so the heart keeps to the trailing edge.
  topRow.push_back(Spacer());
  topRow.push_back(AnyView(RoundedButton{.imageName = {favourite ? "ic_Likeactive" : "ic_like"},
                                         .backgroundColor = colors::black.opacity(0.1),
                                         .size = 30,
                                         .buttonPressed = linkBtnAction})
                       .disabled(heartBusy)
                       .accessibilityIdentifier("restaurant.heart." + std::to_string(r.id))
                       .padding(10));
  std::vector<AnyView> overlay{HStack({.alignment = Center}, topRow).padding(Bottom, 16)};
  if (auto status = statusLine(r.currentStatus); !status.empty())
    overlay.push_back(TextX{.text = status, .textColor = colors::white, .font = theme::medium(22)});
  // Drawn back to front: the picture, a black layer at 30% that sets off the white status text,
  // then the top row and the status. Equal minimum and maximum heights fix the area, and clipping
  // cuts off what an image draws beyond it.
  AnyView picture = ZStack({.alignment = alignment::top}, {cardPicture(r), AnyView(colors::black.opacity(0.3)),
                                                           VStack({.alignment = Center}, overlay)})
                        .frame({.maxWidth = kInfinity, .minHeight = kPictureHeight, .maxHeight = kPictureHeight})
                        .clipped();

  std::string cuisines;
  // The separator goes in front of each name but the first, so two names give "Pizza • Thai" with
  // nothing trailing.
  for (const auto& name : cuisineNames(r, arrCusiness)) cuisines += (cuisines.empty() ? "" : " • ") + name;
  AnyView rating =
      HStack({Image("ic_rating").resizable().frame(15, 15),
              TextX{.text = ratingText(r.averageRating), .textColor = colors::white, .font = theme::medium(14)}})
          .padding(EdgeInsets{8, 10, 8, 10})
          .background(theme::mainColor())
          .clipShape(Capsule());
  AnyView minimum =
      HStack({.spacing = 0},
             {AnyView(TextX{.text = "£", .textColor = theme::textColor(), .font = theme::semiBold(12)})
                  .padding(Horizontal, 3),
              TextX{.text = minimumOrderText(r.minimumOrder), .textColor = colors::black, .font = theme::regular(12)}})
          .fixedSize(true, false)
          .padding(10)
          .background(theme::backgroundColor())
          .clipShape(RoundedRectangle(20, CornerStyle::Continuous));
  const Font small = theme::regular(12);
  // The name has layout priority over the rating beside it, and both name and cuisines are held to
  // one line, so a long text is cut short instead of making the block taller.
  AnyView info =
      VStack(
          {.alignment = Leading, .spacing = 10},
          {HStack(
               {.alignment = Center},
               {AnyView(TextX{.text = r.restaurantName, .textColor = theme::textColor(), .font = theme::semiBold(18)})
                    .lineLimit(1)
                    .layoutPriority(1),
                Spacer(), rating}),
           HStack({.spacing = 5}, {AnyView(TextX{.text = cuisines, .textColor = theme::dartTextNew(), .font = small})
                                       .lineLimit(1)
                                       .layoutPriority(1),
                                   Spacer()}),
           HStack(
               {HStack({.alignment = Center, .spacing = 5},
                       {Image("ic_timer").resizable().scaledToFill().frame(20, 20),
                        AnyView(TextX{.text = timeText(r.estimatetime), .textColor = theme::textColor(), .font = small})
                            .lineLimit(1)
                            .fixedSize(true, false),
                        Image("ic_blackdot").resizable().scaledToFit().frame(5, 5),
                        AnyView(TextX{.text = distanceLine(r.distance), .textColor = theme::textColor(), .font = small})
                            .lineLimit(1)
                            .fixedSize(true, false)}),
                Spacer(), minimum})})
          .padding(EdgeInsets{0, 8, 20, 8});
  // The order matters: the background comes before the clip so that it gets the rounded corners,
  // and the shadow after it so that the clip does not cut it off. The bottom padding lies outside
  // the card and keeps stacked cards apart.
  return VStack({.alignment = Center}, {picture, info})
      .frame({.height = kCardHeight})
      .background(colors::white)
      .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
      .shadow(colors::gray.opacity(0.3), 3)
      .accessibilityIdentifier("restaurant.card." + std::to_string(r.id))
      .padding(Bottom, 10);
}

}  // namespace yumbora
