/*
 * Shows a restaurant's offers as a titled pager with one card per offer. The position in the
 * offers list ties the parts together: it is the page's tag, the number in the card's identifier
 * and the value passed to tapped. A caller can give that position to menuOfferOpensRewards to
 * learn whether the tap concerns a recommend offer.
 */
#include "restaurant/MenuOffersStrip.h"

#include "platform/ui/controls/TabView.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kMenuOfferHeight = 150;

// The picture belongs to the restaurant, not to the offer, so the cards share the first promotion
// picture and differ in their texts.
AnyView menuOfferCard(const OfferCellData& offer, const RestaurantDetailModel& restaurant) {
  AnyView picture = restaurant.arrPromotionList.empty()
                        ? AnyView(Image("no_preview").resizable().scaledToFit()).padding(Vertical, 16)
                        : AnyView(remote::RemoteImage(restaurant.arrPromotionList.front().imageUrl)
                                      .resizable()
                                      .isAnimating(true)
                                      .scaledToFit());
  // The dark layer lies over the picture and under the texts, which keeps light text readable on a
  // bright picture.
  AnyView layers = ZStack(
      {.alignment = alignment::topLeading},
      {picture.frame({.maxWidth = kInfinity}).frame(std::nullopt, kMenuOfferHeight), AnyView(Color(0, 0, 0, 0.3))});
  AnyView texts = VStack({.alignment = Leading, .spacing = 10},
                         {TextX{.text = offer.title, .textColor = theme::offerTextColor(), .font = theme::fredoka(24)},
                          TextX{.text = offer.description, .textColor = colors::white, .font = theme::semiBold(18)}})
                      .padding(10);
  return layers.overlay(texts, alignment::topLeading)
      .frame({.maxWidth = kInfinity})
      .frame(std::nullopt, kMenuOfferHeight);
}

}  // namespace

// The bounds check comes first, so a position past the end, or any position in an empty list,
// gives false.
bool menuOfferOpensRewards(const std::vector<OfferCellData>& offers, std::size_t position) {
  return position < offers.size() && offers[position].isRecommendOffer;
}

AnyView menuOffersStrip(const std::vector<OfferCellData>& offers, const RestaurantDetailModel& restaurant,
                        Binding<int> page, std::function<void(std::size_t)> tapped) {
  // Without offers the heading disappears too.
  if (offers.empty()) return EmptyView();
  std::vector<Tab> cards;
  // The tag is an int to match the page binding, while the closure keeps its own copy of the index
  // and the callback for a later tap.
  for (std::size_t index = 0; index < offers.size(); ++index)
    cards.push_back(Tab{.tag = int(index),
                        .content = AnyView(menuOfferCard(offers[index], restaurant))
                                       .onTapGesture([tapped, index] { tapped(index); })
                                       .accessibilityIdentifier("menu.offer." + std::to_string(index))});
  AnyView pager =
      AnyView(TabView(page, cards, TabViewOptions{.style = TabViewStyle::Page, .showsIndexDots = cards.size() > 1}))
          .frame({.maxWidth = kInfinity})
          .frame(std::nullopt, kMenuOfferHeight)
          .clipShape(theme::cardShape());
  return VStack({.alignment = Leading, .spacing = 16},
                {TextX{.text = "Offers", .textColor = theme::textColor(), .font = theme::semiBold(20)}, pager})
      .accessibilityIdentifier("menu.offers");
}

}  // namespace yumbora
