// Realistic answers of the service decode to the expected records.
#include <gtest/gtest.h>

#include <fstream>

#include "models/MenuRecords.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"

namespace yumbora {
namespace fixture_tests {

// Decodes stored answers for a restaurant, a menu and an order, and compares the records with the
// expected values field by field. Each test gets its JSON tree from readFixture, which looks in
// the YUMBORA_MODELS_FIXTURES directory and reports a file it cannot open by name before parsing.
// The menu test goes on from decoding to the price texts and to a cart line built from a decoded
// item, so it also depends on the discount arithmetic.
Json readFixture(const std::string& name) {
  std::ifstream in(std::string(YUMBORA_MODELS_FIXTURES) + "/" + name);
  EXPECT_TRUE(in.good()) << name;
  return Json::parse(in);
}

TEST(Fixtures, Restaurant) {
  auto r = decodeRecord<RestaurantDetailModel>(readFixture("restaurant.json"));
  EXPECT_EQ(r.id, 214);
  EXPECT_EQ(r.restaurantName, "The Copper Pot");
  EXPECT_EQ(r.minimumOrder, 12.0);
  EXPECT_EQ(r.deliveryCharges, 2.5);
  // The charge is held twice, as the number 2.5 and as the text "2.5", and both must be filled.
  EXPECT_EQ(r.delivery_charge, "2.5");
  EXPECT_EQ(r.serviceChargeDelivery, 1);
  EXPECT_EQ(r.gratuity, 1);
  EXPECT_EQ(r.latitude, "52.2852");
  EXPECT_EQ(r.longlitude, "-1.5200");
  EXPECT_EQ(r.paypalMinOrder, 0.0);
  EXPECT_EQ(r.cardMinOrder, 5.0);
  EXPECT_EQ(r.isFavourite, 1);
  EXPECT_EQ(r.totalReviews, 128);
  EXPECT_EQ(r.averageRating, 4.6);
  EXPECT_EQ(r.noOfGuest, 0);
  // The trailing underscore is needed because new is a C++ keyword. The value stays a text, so "0"
  // is not turned into a number or a flag.
  EXPECT_EQ(r.new_, "0");
  EXPECT_EQ(r.mondaySecondOpentime, "17:00");
  EXPECT_EQ(r.sundayStatus, "Close");
  EXPECT_EQ(r.tuesdayStatus, "");
  EXPECT_EQ(r.pickTimeList.mondayFirstClosetime, "14:30");
  // Letter case is kept as decoded: the restaurant's own status reads "Close" and this one
  // "close", so code comparing them cannot rely on one spelling.
  EXPECT_EQ(r.pickTimeList.sundayStatus, "close");
  EXPECT_EQ(r.cuisineLists, (std::vector<std::string>{"Indian", "Grill"}));
  EXPECT_EQ(r.allergies, (std::vector<std::string>{"Nuts", "Milk"}));
  // ASSERT ends the test on a wrong size, so the indexing below never reaches past the end of the
  // list.
  ASSERT_EQ(r.arrPayments.size(), 2u);
  EXPECT_EQ(r.arrPayments[0].methodName, "Stripe");
  EXPECT_EQ(r.arrPayments[0].iosStatus, "1");
  ASSERT_EQ(r.arrPromotionList.size(), 1u);
  EXPECT_EQ(r.arrOfferTexts[0].offerName, "10% off orders over \u00a320");
  ASSERT_EQ(r.surcharges.size(), 1u);
  EXPECT_EQ(r.surcharges[0]->surchargeAmount, 0.5);
  EXPECT_EQ(r.business.id, 9);
  EXPECT_EQ(r.business.connectStripePublicKey, "pk_test_copperpot");
  EXPECT_EQ(r.table.id, 0);
  EXPECT_EQ(r.eposCustomer.name, "Walk-in");
}

TEST(Fixtures, MenuWithVariantsAndAddOns) {
  auto categories = decodeRecord<std::vector<std::shared_ptr<CategoryModels>>>(readFixture("menu.json"));
  ASSERT_EQ(categories.size(), 2u);
  const auto& curries = *categories[0];
  EXPECT_EQ(curries.categoryName, "Curries");
  ASSERT_EQ(curries.arrMenu.size(), 2u);
  EXPECT_EQ(curries.arrOriginalMenu, curries.arrMenu);
  EXPECT_EQ(categories[1]->id, 32);
  EXPECT_TRUE(categories[1]->arrMenu.empty());

  const auto& tikka = *curries.arrMenu[0];
  EXPECT_EQ(tikka.id, 901);
  EXPECT_EQ(tikka.menuId, 9010);
  EXPECT_EQ(tikka.restId, 214);
  EXPECT_EQ(tikka.isSuggest, 1);
  EXPECT_EQ(tikka.contains_nuts, 1);
  EXPECT_EQ(tikka.milk, 1);
  EXPECT_EQ(tikka.gluten_free, 0);
  EXPECT_EQ(tikka.productPercentage, 10.0);
  ASSERT_EQ(tikka.arrVariant.size(), 2u);
  EXPECT_EQ(tikka.arrVariant[0]->name, "Regular");
  EXPECT_EQ(tikka.arrVariant[0]->price, 9.95);
  // Unlike plain indexing, at(0) throws when the variant has no add-on group, which fails the test
  // instead of reading out of bounds.
  const auto& rice = *tikka.arrVariant[0]->arrMainAddOns.at(0);
  EXPECT_EQ(rice.name, "Choose your rice");
  EXPECT_EQ(rice.minCount, 1);
  EXPECT_EQ(rice.maxCount, 1);
  ASSERT_EQ(rice.arrSubAdons.size(), 2u);
  EXPECT_EQ(rice.arrSubAdons[0]->price, 2.5);
  EXPECT_EQ(rice.arrSubAdons[1]->name, "Plain rice");
  EXPECT_EQ(tikka.arrSubMenu.size(), 1u);
  EXPECT_TRUE(tikka.arrDineInSubMenu.empty());
  // One group without options empties the item's own group list.
  EXPECT_TRUE(tikka.arrMainAddOns.empty());
  EXPECT_EQ(tikka.variantPriceText(), "\u00a39.95");
  // The 10 percent discount takes 0.995 off 9.95, leaving 8.955, which the text shows with two
  // decimals as 8.96.
  EXPECT_EQ(tikka.discountedVariantPriceText(), "\u00a38.96");

  const auto& dal = *curries.arrMenu[1];
  EXPECT_EQ(dal.vegan, 1);
  // A whole amount keeps its two decimals, so 6 is shown as 6.00.
  EXPECT_EQ(dal.variantPriceText(), "\u00a36.00");

  UserCartModel line(tikka, false);
  EXPECT_EQ(line.itemId, 901);
  // The cart line takes the discounted price before any rounding for display, 8.955 and not 8.96.
  // The tolerance absorbs the floating-point error of the multiplication.
  EXPECT_NEAR(line.itemPrice, 8.955, 1e-12);
  EXPECT_EQ(line.totalPrice, 0.0);  // the item's quantity is 0 until chosen
}

TEST(Fixtures, Order) {
  auto o = decodeRecord<OrderModel>(readFixture("order.json"));
  EXPECT_EQ(o.id, 7741);
  EXPECT_EQ(o.orderNo, "CP-7741");
  EXPECT_EQ(o.status, "Delivered");
  EXPECT_EQ(o.SubTotal, 24.4);
  // The total is 24.4 + 2.5 + 0.75 = 27.65: sub total, delivery fee and service charge. The driver
  // tip of 1.0 is not part of that sum.
  EXPECT_EQ(o.GrandTotal, 27.65);
  EXPECT_EQ(o.DeliveryFee, 2.5);
  EXPECT_EQ(o.ServiceCharge, 0.75);
  EXPECT_EQ(o.offerPercentage, 0.0);
  EXPECT_EQ(o.voucherAmount, 0.0);
  EXPECT_EQ(o.driverTip, 1.0);
  EXPECT_EQ(o.failedReason, "");
  EXPECT_EQ(o.finalReview, 4.5);
  EXPECT_EQ(o.orderpoint, "27");
  EXPECT_EQ(o.restaurantId, 214);
  EXPECT_EQ(o.cardDetails.brandIconName(false), "visa-card-icon");
  EXPECT_EQ(o.cardDetails.expMonth, 7);
  EXPECT_EQ(o.cardDetails.isDefeaultCard, 1);
  ASSERT_EQ(o.arrCarts.size(), 2u);
  const auto& first = *o.arrCarts[0];
  EXPECT_EQ(first.itemQuauntity, 2);
  EXPECT_EQ(first.itemPrice, 10.95);
  // The add-on names are joined by a comma with no space after it.
  EXPECT_EQ(first.formatedAddon, "Regular,Pilau rice");
  EXPECT_EQ(first.restaurantId, 214);
  EXPECT_EQ(first.restaurant.status, "0");  // an unreadable restaurant is swallowed
  EXPECT_EQ(first.originalMenu->menuName, "Chicken Tikka Masala");
  EXPECT_EQ(o.review.rating, 5);
  EXPECT_EQ(o.review.userData.walletAmount, 3.2);
  EXPECT_EQ(o.restaurant.restaurantName, "The Copper Pot");
  // This restaurant was readable, so it carries the status "1". The "0" on the cart line's
  // restaurant is what remains when decoding it fails.
  EXPECT_EQ(o.restaurant.status, "1");
  EXPECT_EQ(o.restaurant.business.id, 0);
  ASSERT_EQ(o.surcharges.size(), 1u);
  EXPECT_EQ(o.surcharges[0]->surchargeName, "Bag charge");
}

}  // namespace fixture_tests
}  // namespace yumbora
