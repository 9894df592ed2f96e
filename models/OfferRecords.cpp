/*
 * Ties the JSON of offers, vouchers, their grouped lists, the offer check and the checkout entries
 * to their records. Plain members use ready-made rows, but "offer_id" can carry either one number
 * or a text, so a custom row with its own decoding, writing, sampling and comparing splits it over
 * two members. CheckOutListModel adds equality and a hash, which must go on covering the same four
 * members.
 */
#include "models/OfferRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

namespace {

// "offer_id" is an identifier when it reads as a whole number; any other text
// (several identifiers joined by commas) goes to offerProducts instead.
Row<OfferModel> offerIdSplit(int position) {
  // The row serves one key but two members, so its hooks keep them in step: when offerProducts
  // holds text, offerId is 0, and when a number was read, offerProducts is empty.
  auto row = custom<OfferModel>("offer_id", position);
  row->onDecode = [](JsonView object, OfferModel& offer) {
    JsonView member = findMember(object, "offer_id");
    // The number has to be tried first, because flexibleString would accept it as well and turn 12
    // into "12". Both 12 and "12" give offerId 12; "12,15" is not a strict base-10 number, so it
    // falls through to the text branch.
    if (auto id = flexibleInt(member)) {
      offer.offerId = *id;
      // Clears what an earlier decoding into the same record may have left.
      offer.offerProducts.clear();
    } else {
      offer.offerId = 0;
      // An absent key or null gives no value from either decoder, which ends in offerId 0 and an
      // empty text.
      offer.offerProducts = flexibleString(member).value_or("");
    }
  };
  // The id alone is written, as a number, so an offer holding product text goes out with 0.
  row->onEncode = [](const OfferModel& offer, Json& object) { object["offer_id"] = offer.offerId; };
  // Samples take the single-number form, which onEncode and then onDecode give back unchanged.
  row->onFill = [](OfferModel& offer, Sampler& sampler) {
    offer.offerId = sampler.nextInt();
    offer.offerProducts.clear();
  };
  row->onEqual = [](const OfferModel& a, const OfferModel& b) {
    // Both members count: offers read from "12,15" and "12,16" share offerId 0 and differ only in
    // their text.
    return a.offerId == b.offerId && a.offerProducts == b.offerProducts;
  };
  return row;
}

}  // namespace

// offerProducts has no row of its own; offerIdSplit fills it along with offerId.
YUMBORA_DEFINE_RECORD(
    OfferModel, integer("pickup_type", &OfferModel::pickupType, 1), integer("dinein_type", &OfferModel::dineInType, 2),
    integer("delivery_type", &OfferModel::deliveryType, 3), text("day_offer_type", &OfferModel::dayOfferType, 4),
    float64("offer_amount", &OfferModel::offerAmount, 5), float64("purchase_price", &OfferModel::purchasePrice, 6),
    offerIdSplit(7), integer("offer_qty", &OfferModel::offerQty, 8), integer("product_qty", &OfferModel::productQty, 9),
    text("day_product", &OfferModel::dayProduct, 10), integer("menu_id", &OfferModel::menuId, 11),
    float64("free_price", &OfferModel::freePrice, 12), text("offer_to", &OfferModel::offerTo, 13),
    text("offer_from", &OfferModel::offerFrom, 14), text("first_user", &OfferModel::firstUser, 15),
    float64("free_percentage", &OfferModel::freePercentage, 16),
    float64("normal_percentage", &OfferModel::normalPercentage, 17),
    float64("normal_price", &OfferModel::normalPrice, 18), text("offer_mode", &OfferModel::offerMode, 19),
    integer("id", &OfferModel::id, 20), text("day", &OfferModel::day, 21), integer("status", &OfferModel::status, 22),
    text("normal", &OfferModel::normal, 23))

YUMBORA_DEFINE_RECORD(VoucherModel, text("voucher_message", &VoucherModel::voucherMessage, 1),
                      text("voucher_code", &VoucherModel::voucherCode, 2),
                      text("voucher_to", &VoucherModel::voucherTo, 3), text("type_offer", &VoucherModel::typeOffer, 4),
                      integer("id", &VoucherModel::id, 5), text("day", &VoucherModel::day, 6),
                      integer("dinein_type", &VoucherModel::dineinType, 7),
                      integer("pickup_type", &VoucherModel::pickupType, 8),
                      integer("delivery_type", &VoucherModel::deliveryType, 9),
                      float64("minimum_value", &VoucherModel::minimumValue, 10),
                      float64("offer_value", &VoucherModel::offerValue, 11),
                      text("offer_mode", &VoucherModel::offerMode, 12))

YUMBORA_DEFINE_RECORD(OfferAllModel, list("day_offers", &OfferAllModel::dayOffers, Nested::Required, 1),
                      list("day_price_offers", &OfferAllModel::dayPriceOffers, Nested::Required, 2),
                      list("day_product_offers", &OfferAllModel::dayProductOffers, Nested::Required, 3),
                      list("multiple_price_offers", &OfferAllModel::multiplePriceOffers, Nested::Required, 4),
                      list("offers", &OfferAllModel::offers, Nested::Required, 5),
                      list("price_offers", &OfferAllModel::priceOffers, Nested::Required, 6),
                      list("product_offers", &OfferAllModel::productOffers, Nested::Required, 7),
                      list("restaurant_vouchers", &OfferAllModel::restaurantVouchers, Nested::Required, 8),
                      list("user_vouchers", &OfferAllModel::userVouchers, Nested::Required, 9))

YUMBORA_DEFINE_RECORD(OfferCheckModel, list("applied_offers", &OfferCheckModel::appliedOffers, Nested::Required, 4),
                      list("eligible_offers", &OfferCheckModel::eligibleOffers, Nested::Required, 5),
                      integer("order_point", &OfferCheckModel::orderPoint, 2),
                      float64("offer_percentage", &OfferCheckModel::offerPercentage, 3),
                      float64("offer_amount", &OfferCheckModel::offerAmount, 1),
                      float64("rewardPoint", &OfferCheckModel::rewardPoint, 6),
                      float64("rewardPercentage", &OfferCheckModel::rewardPercentage, 7))

YUMBORA_DEFINE_RECORD(CheckOutListModel, text("order_type", &CheckOutListModel::type, 1),
                      text("message", &CheckOutListModel::message, 2), integer("id", &CheckOutListModel::id, 3))

bool CheckOutListModel::operator==(const CheckOutListModel& other) const {
  // isSelected has no row in the table, yet it counts here: an entry that has been picked no
  // longer equals its unpicked copy.
  return textEquals(type, other.type) && textEquals(message, other.message) && id == other.id &&
         isSelected == other.isSelected;
}

}  // namespace yumbora

// Entries that compare equal must hash equal, so a member added to operator== or taken out of it
// needs the same change here. Since isSelected is part of the hash, an entry used as a key in an
// unordered container must not have it changed in place.
std::size_t std::hash<yumbora::CheckOutListModel>::operator()(const yumbora::CheckOutListModel& entry) const noexcept {
  std::size_t seed = 0;
  // Each step mixes the shifted old seed with the new value, so the order of the calls affects the
  // result: swapping the type and message texts generally gives another hash.
  auto combine = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  // textHash goes with the textEquals of operator==; another string hash could tell apart texts
  // that textEquals treats as equal.
  combine(yumbora::textHash(entry.type));
  combine(yumbora::textHash(entry.message));
  combine(std::hash<std::int64_t>{}(entry.id));
  combine(std::hash<bool>{}(entry.isSelected));
  return seed;
}
