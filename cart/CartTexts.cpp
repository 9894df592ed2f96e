/*
 * Turns the cart's state into the texts and row contents its screens show. The methods are const
 * and format figures worked out earlier, so the totals are only as fresh as the last
 * buildPriceBreakdown. The row methods go together: numberOfRows sizes a section, then the content
 * methods fill one row by index, giving blank content when the index or entry doesn't exist.
 */
#include "cart/CartManager.h"
#include "models/MoneyText.h"
#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace yumbora {

using platform::foundation::format;

namespace {

std::string lowerCased(const std::string& text) { return platform::foundation::text::lowercased(text); }

}  // namespace

std::string CartManager::estimatedTimeText() const {
  const auto& r = restaurant.get();
  return (isDeliverySelected ? r.estimatetime : r.pickupestimatetime) + " Min";
}

std::string CartManager::minimumOrderText() const { return moneyText(restaurant.get().minimumOrder, {.spaced = true}); }

std::optional<std::string> CartManager::minimumOrderMessage() const {
  // Only delivery has a minimum, and it is held against the subtotal before fees and discounts.
  // With a minimum of 15, a subtotal of 14.99 gives the message and 15 gives none.
  if (!isDeliverySelected || subTotal >= restaurant.get().minimumOrder) return std::nullopt;
  return "Restaurant minimum order for delivery is " + moneyText(restaurant.get().minimumOrder);
}

std::string CartManager::earnPointsText() const {
  return "You will earn " + std::to_string(rewrdData ? rewrdData->orderPoint : 0) + " points";
}

std::string CartManager::redeemPointsText() const {
  // The percent sign is passed as an argument, which keeps it out of the format's own syntax. The
  // figure is rounded to a whole number, so 12.4 reads "12% off".
  return format("Redeem points (%.0f%@ off)", rewrdData ? rewrdData->rewardPercentage : 0.0, "%");
}

std::string CartManager::grandTotalText() const {
  return moneyText(isCharityApplied ? grandTotalWithCharity : grandTotal, {.spaced = true});
}

std::string CartManager::totalMakeUpText(bool deliveryFeeToCome) const {
  if (arrPrices.empty()) return "";
  // The breakdown's rows by what they are to a diner: its first row is the items, the charity row is its last.
  double fees = 0, delivery = 0, tip = 0, discount = 0, charity = 0;
  // The names must match those buildPriceBreakdown pushes, or a delivery or tip row would land in
  // fees with the service fee, tax and surcharges. Charity is told by position because its name
  // comes from the site settings. Rows of 20 subtotal, 2 service fee, 3 delivery fee, 1.50 tax and
  // a 4 discount read as items 20, fees 3.50, delivery 3, discount 4.
  for (std::size_t row = 1; row < arrPrices.size(); ++row) {
    const auto& price = arrPrices[row];
    if (price.isDiscount)
      discount += price.price;
    else if (isCharityApplied && row + 1 == arrPrices.size())
      charity += price.price;
    else if (price.name == "Delivery fee")
      delivery += price.price;
    else if (price.name == "Driver Tip")
      tip += price.price;
    else
      fees += price.price;
  }
  std::string text = "Items " + moneyText(arrPrices.front().price, {.spaced = true});
  // Remembers the length before the parts are added. If it hasn't grown by the end, the total is
  // just the items and there is nothing to explain, so the result is empty.
  const std::size_t itemsOnly = text.size();
  auto add = [&text](const char* sign, const char* what, double amount) {
    if (amount != 0) text += std::string(sign) + what + " " + moneyText(amount, {.spaced = true});
  };
  add(" + ", "fees", fees);
  add(" + ", "delivery", delivery);
  add(" + ", "tip", tip);
  add(" \u2212 ", "discount", discount);
  add(" + ", "charity", charity);
  // The note about a later fee is dropped once a delivery amount is already in the sum.
  const bool feeToCome = deliveryFeeToCome && delivery == 0;
  if (feeToCome) text += ", any delivery fee at checkout";
  return text.size() == itemsOnly && !feeToCome ? std::string() : text;
}

std::string CartManager::orderTimeText() const {
  return std::string(isDeliverySelected ? "Delivery: " : "Collection: ") + (time_ ? time_->title : "");
}

std::string CartManager::charityText() const {
  auto settings = StoredValues::siteSettings();
  if (!settings || !(settings->charityAmount > 0)) return "";
  return settings->charityMessage + " (" + moneyText(settings->charityAmount, {.spaced = true}) + ")";
}

std::int64_t CartManager::numberOfRows(int section) const {
  switch (section) {
    case 0:
      return static_cast<std::int64_t>(arrCartItem.size());
    case 1:
      // Choosing a voucher hides the free offer lines without removing them from arrOfferCart.
      return selectedVoucher ? 0 : static_cast<std::int64_t>(arrOfferCart.size());
    case 2:
      // One row that appears only while section 3 has suggestions to list.
      return arrSuggestion.empty() ? 0 : 1;
    case 3:
      return static_cast<std::int64_t>(arrSuggestion.size());
    case 4:
      return AppliedOffer && !AppliedOffer->eligibleOffers.empty() ? 1 : 0;
  }
  return 0;
}

// Section 0 reads the paid lines, and every other section number reads the free offer lines.
CartManager::CartRowContent CartManager::cartRowContent(int section, std::size_t row) const {
  CartRowContent content;
  if (section == 0) {
    if (row >= arrCartItem.size() || !arrCartItem[row]) return content;
    const auto& line = *arrCartItem[row];
    if (lowerCased(restaurant.get().imageType) == "yes" && platform::foundation::Url::parse(line.imageURL))
      content.imageURL = line.imageURL;
    content.name = line.itemName;
    content.addOns = line.formatedAddon;
    content.price = moneyText(line.totalPrice, {.spaced = true});
    content.quantity = std::to_string(line.itemQuauntity);
    content.singleQuantity = line.itemQuauntity == 1;
    return content;
  }
  if (row >= arrOfferCart.size() || !arrOfferCart[row]) return content;
  const auto& line = *arrOfferCart[row];
  content.name = line.itemName;
  content.price = "Free";
  // Falls back from the offer's quantity to the line's own and then to 1, so a free line never
  // shows 0: an offerQty of 0 with a line quantity of 3 shows "3".
  content.quantity = std::to_string(line.offerQty != 0        ? line.offerQty
                                    : line.itemQuauntity != 0 ? line.itemQuauntity
                                                              : 1);
  content.singleQuantity = true;
  return content;
}

CartManager::SuggestionRowContent CartManager::suggestionRowContent(std::size_t row) const {
  SuggestionRowContent content;
  if (row >= arrSuggestion.size() || !arrSuggestion[row]) return content;
  const auto& item = *arrSuggestion[row];
  content.name = item.menuName;
  // The first variant's price takes precedence over the item's own, which is used when there are
  // no variants or the first is null.
  double price = !item.arrVariant.empty() && item.arrVariant.front() ? item.arrVariant.front()->price : item.itemPrice;
  content.price = moneyText(price, {.spaced = true});
  content.discountedPrice = item.discountedVariantPriceText();
  content.discountPercentage = item.productPercentage;
  return content;
}

}  // namespace yumbora
