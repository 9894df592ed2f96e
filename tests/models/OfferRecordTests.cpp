/*
 * Checks the decoding of offers, vouchers and the offer check's answer, and the equality of
 * checkout rows. The records that carry lists insist on them and throw when one is missing or
 * broken, while plain fields fall back to zero or empty text. Small inputs run as tables through
 * runDecodeCases; the other tests edit parsed JSON or build records by hand.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "models/OfferRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace offer_record_tests {

using tests::runDecodeCases;

// The closing brace is left off, so this is no valid JSON until the test appends one.
constexpr const char* kNineEmptyLists =
    R"({"day_offers": [], "day_price_offers": [], "day_product_offers": [], "multiple_price_offers": [],
        "offers": [], "price_offers": [], "product_offers": [], "restaurant_vouchers": [], "user_vouchers": [])";

TEST(OfferAllModel, EveryListIsRequired) {
  std::string complete = std::string(kNineEmptyLists) + "}";
  EXPECT_NO_THROW(decodeRecord<OfferAllModel>(Json::parse(complete)));
  // Each variation starts from a new parse and spoils one list, so the throw can come from nothing
  // else.
  Json missing = Json::parse(complete);
  missing.erase("user_vouchers");
  EXPECT_THROW(decodeRecord<OfferAllModel>(missing), DecodingError);
  Json null = Json::parse(complete);
  null["user_vouchers"] = nullptr;
  EXPECT_THROW(decodeRecord<OfferAllModel>(null), DecodingError);
  Json badElement = Json::parse(complete);
  badElement["offers"] = Json::array({Json::object(), 1});
  EXPECT_THROW(decodeRecord<OfferAllModel>(badElement), DecodingError);
}

TEST(OfferModel, OfferIdSplitsIntoIdOrProducts) {
  runDecodeCases<OfferModel>({
      {R"({"offer_id": 17})", false,
       [](const OfferModel& o) {
         EXPECT_EQ(o.offerId, 17);
         EXPECT_EQ(o.offerProducts, "");
       }},
      {R"({"offer_id": "17"})", false, [](const OfferModel& o) { EXPECT_EQ(o.offerId, 17); }},
      {R"({"offer_id": "3,5"})", false,
       [](const OfferModel& o) {
         // "3,5" is not one number, so the text goes to offerProducts and the id stays 0.
         EXPECT_EQ(o.offerId, 0);
         EXPECT_EQ(o.offerProducts, "3,5");
       }},
      {R"({})", false,
       [](const OfferModel& o) {
         EXPECT_EQ(o.offerId, 0);
         EXPECT_EQ(o.offerProducts, "");
       }},
      {R"({"offer_percentage": 20})", false, [](const OfferModel& o) { EXPECT_EQ(o.offerPercentage, 0.0); }},
  });
  auto offer = decodeRecord<OfferModel>(Json::parse(R"({"offer_id": "3,5"})"));
  Json encoded = encodeRecord(offer);
  // The key is written from offerId, so the product text does not return under offer_id.
  EXPECT_EQ(encoded["offer_id"], 0);
  // This counts the written keys and has to change when a coded field is added or removed.
  EXPECT_EQ(encoded.size(), 23u);
}

TEST(VoucherAndOfferCheck, LenientFieldsAndRequiredLines) {
  runDecodeCases<VoucherModel>({
      {R"({"minimum_value": "10.5"})", false, [](const VoucherModel& v) { EXPECT_EQ(v.minimumValue, 10.5); }},
      {R"({"minimum_value": "ten"})", false, [](const VoucherModel& v) { EXPECT_EQ(v.minimumValue, 0.0); }},
  });
  runDecodeCases<OfferCheckModel>({
      {R"({"applied_offers": [], "eligible_offers": []})", false,
       [](const OfferCheckModel& o) {
         EXPECT_EQ(o.offerAmount, 0.0);
         EXPECT_EQ(o.orderPoint, 0);
       }},
      {R"({"applied_offers": []})", true},
      {R"({"applied_offers": [], "eligible_offers": [5]})", true},
      {R"({"applied_offers": [{"id": 1, "restaurant": 5}], "eligible_offers": [], "order_point": 12.9,
           "rewardPoint": "3", "reward_point": 9})",
       false,
       [](const OfferCheckModel& o) {
         // The fraction is cut, not rounded. The 3 below comes from rewardPoint; the 9 under
         // reward_point has no effect.
         EXPECT_EQ(o.orderPoint, 12);
         EXPECT_EQ(o.rewardPoint, 3.0);
         ASSERT_EQ(o.appliedOffers.size(), 1u);
         EXPECT_EQ(o.appliedOffers[0]->id, 1);
       }},
  });
}

TEST(CheckOutListModel, TickedAndUntickedAreDifferentValues) {
  CheckOutListModel a{"delivery", "Cutlery", 1, false};
  CheckOutListModel b = a;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(std::hash<CheckOutListModel>{}(a), std::hash<CheckOutListModel>{}(b));
  b.isSelected = true;
  EXPECT_FALSE(a == b);
  // Containers don't need unequal rows to hash apart; this checks that isSelected takes part in
  // the hash.
  EXPECT_NE(std::hash<CheckOutListModel>{}(a), std::hash<CheckOutListModel>{}(b));
  // The tick is not written, so the row decoded below comes back unticked and differs from b.
  EXPECT_EQ(encodeRecord(b).dump(), R"({"order_type":"delivery","message":"Cutlery","id":1})");
  EXPECT_FALSE(decodeRecord<CheckOutListModel>(encodeRecord(b)) == b);
}

}  // namespace offer_record_tests
}  // namespace yumbora
