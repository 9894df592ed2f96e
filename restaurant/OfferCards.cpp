/*
 * Turns the service's offers into cards of a title and a description, appended to arrOfers in the
 * order of the blocks below. Every offer must first pass one gate on its order kinds and status.
 * Offers that give away an item also look it up in the loaded categories, so the menu has to be
 * there before the cards are built. The loyalty and referral cards come last and depend on the
 * restaurant and the stored referral settings, not on the offers.
 */
#include "models/MoneyText.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Text.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

namespace {

using platform::foundation::format;

// The offers' sums are whole pounds: "£10".
std::string pounds(double amount) { return moneyText(amount, {.whole = true}); }

// "pickup", "delivery", "pickup, delivery" or empty (dine-in only: no card).
std::string orderKindText(const OfferModel& offer) {
  std::string text;
  if (offer.pickupType == 1) text = "pickup";
  if (offer.deliveryType == 1) text = text.empty() ? "delivery" : text + ", delivery";
  return text;
}

// An active dine-in offer fails too: its order kinds would be empty and leave a gap in the card's
// sentence.
bool passesOfferGate(const OfferModel& offer) { return !orderKindText(offer).empty() && offer.status == 1; }

// Either side stays null when its item is not on the menu; the card needs both.
struct FreeProductItems {
  std::shared_ptr<RestaurantMenuModel> free;
  std::shared_ptr<RestaurantMenuModel> bought;
};

// The free side is "offer_id", the bought side "menu_id"; the last match of each wins.
FreeProductItems freeProductItemsOf(const OfferModel& offer, const ExploreMenuViewModel::Categories& categories) {
  // The two tests are independent, so an offer that gives away the item it asks for fills both
  // sides with the same item.
  FreeProductItems found;
  for (const auto& category : categories) {
    if (!category) continue;
    for (const auto& item : category->arrMenu) {
      if (!item) continue;
      if (item->id == offer.offerId) found.free = item;
      if (item->id == offer.menuId) found.bought = item;
    }
  }
  return found;
}

// The first item of each category with the offer's id; the last category that has one wins.
std::shared_ptr<RestaurantMenuModel> priceOfferItemOf(const OfferModel& offer,
                                                      const ExploreMenuViewModel::Categories& categories) {
  std::shared_ptr<RestaurantMenuModel> found;
  // An id of 0 names no item, so it must not match an item whose own id is 0.
  if (offer.offerId == 0) return found;
  for (const auto& category : categories) {
    if (!category) continue;
    for (const auto& item : category->arrMenu)
      if (item && item->id == offer.offerId) {
        found = item;
        // Leaves only this category; the later ones are still searched and may replace the item.
        break;
      }
  }
  return found;
}

// Only 0 is replaced, so an offer without a count reads "1 … free"; other values pass through
// unchanged.
std::int64_t atLeastOne(std::int64_t quantity) { return quantity == 0 ? 1 : quantity; }

}  // namespace

void ExploreMenuViewModel::buildOfferCards() {
  // The last argument marks the card that opens the rewards page; only the referral card sets it.
  auto append = [this](std::string title, std::string description, bool recommend = false) {
    arrOfers.modify([&](std::vector<OfferCellData>& cards) {
      cards.emplace_back(std::move(title), std::move(description), recommend);
    });
  };
  const auto& categories = arrCategories.get();
  // Without offer data this block is skipped, but the loyalty and referral cards below can still
  // appear.
  if (const auto& offers = offerData.get()) {
    for (const auto& offer : offers->multiplePriceOffers) {
      if (!passesOfferGate(offer)) continue;
      append(format("Get %d product free from selective products on purchase of %@", offer.offerQty,
                    pounds(offer.purchasePrice)),
             format("This offer is only on %@ order", orderKindText(offer)));
    }
    for (const auto& offer : offers->dayOffers) {
      if (!passesOfferGate(offer)) continue;
      // Type "0" makes the amount a sum, any other type a percentage. An amount of 10 on a
      // purchase of 20 reads "£10 discount on purchase of £20" or "10% discount on purchase of
      // £20".
      auto title =
          offer.dayOfferType == "0"
              ? format("%@ discount on purchase of %@", pounds(offer.offerAmount), pounds(offer.purchasePrice))
              : format("%.0f%@ discount on purchase of %@", offer.offerAmount, "%", pounds(offer.purchasePrice));
      append(title, format("This offer is only on %@ order and available on %@", orderKindText(offer), offer.day));
    }
    auto freeProductCard = [&](const OfferModel& offer, const std::string& description) {
      if (offer.menuId == 0 || offer.offerId == 0) return;
      auto items = freeProductItemsOf(offer, categories);
      if (!items.free || !items.bought) return;
      // With offerQty 0, productQty 2 and the items Cola and Pizza the title is "1 Cola free on 2
      // Pizza".
      append(format("%d %@ free on %d %@", atLeastOne(offer.offerQty), items.free->menuName,
                    atLeastOne(offer.productQty), items.bought->menuName),
             description);
    };
    // An offer whose item is not on the menu has nothing to say, so it gets no card.
    auto priceOfferCard = [&](const OfferModel& offer, const std::string& description) {
      auto item = priceOfferItemOf(offer, categories);
      if (!item) return;
      append(format("%d %@ free on purchase of %@", atLeastOne(offer.offerQty), item->menuName,
                    pounds(offer.purchasePrice)),
             description);
    };
    for (const auto& offer : offers->dayProductOffers)
      if (passesOfferGate(offer))
        freeProductCard(offer,
                        format("This offer is only on %@ order and on %@", orderKindText(offer), offer.dayProduct));
    for (const auto& offer : offers->dayPriceOffers)
      if (passesOfferGate(offer))
        priceOfferCard(offer, format("This offer is only on %@ order and on %@", orderKindText(offer), offer.day));
    for (const auto& offer : offers->offers) {
      if (!passesOfferGate(offer)) continue;
      // The flag must read "y" in any case, and both numbers must be set, since the card quotes
      // both: 15 and 20 give "FLAT 15% OFF" with a minimum purchase of £20.
      if (platform::foundation::text::lowercased(offer.normal) != "y" || offer.normalPercentage == 0 ||
          offer.normalPrice == 0)
        continue;
      append(format("FLAT %.0f%% OFF", offer.normalPercentage),
             format("Get %.0f%% OFF on your next purchase. Offer application on minimum purchase of %@ and "
                    "delivery orders and pickup orders",
                    offer.normalPercentage, pounds(offer.normalPrice)));
    }
    // The last two kinds reuse the card builders of the day offers; only the description differs,
    // naming an end in place of a day.
    for (const auto& offer : offers->productOffers)
      if (passesOfferGate(offer))
        freeProductCard(offer, "This offer is only on " + orderKindText(offer) + " order, Offer ends " + offer.offerTo);
    for (const auto& offer : offers->priceOffers)
      if (passesOfferGate(offer))
        priceOfferCard(offer, "This offer is only on " + orderKindText(offer) + " order, Offer ends " + offer.offerTo);
  }
  // "Yes" is compared exactly here and for the referral below, unlike the general offer's flag,
  // which is lower-cased first.
  if (restanrantData.get().rewardOption == "Yes") append("Earn loyalty points", "Earn loyalty points on your order.");
  auto referral = StoredValues::siteReferral();
  if (referral && referral->referralOption == "Yes")
    append("Recommend a friend", "Receive loyalty points when you recommend a friend and they place an order with us.",
           true);
}

}  // namespace yumbora
