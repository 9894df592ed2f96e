/*
 * Checks the restaurant record with its nested members, and the time slot, table, listing, cuisine
 * and banner records around it. The main question is what a broken part does to its owner: some
 * members pass the failure on, some are dropped to their default, and plain fields are converted
 * or emptied without failing. Most inputs run through runDecodeCases, where a case marked true
 * must throw and the others are checked by a lambda. The remaining tests encode a record and read
 * it back, to pin down what is written.
 */
#include <gtest/gtest.h>

#include "models/ListingRecords.h"
#include "models/RestaurantRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace restaurant_record_tests {

using tests::DecodeCase;
using tests::runDecodeCases;
using Restaurant = RestaurantDetailModel;

TEST(RestaurantDetailModel, NestedMembersPassDropOrDefault) {
  // Cases marked true carry no check, because a failed decode leaves no record to look at.
  runDecodeCases<Restaurant>({
      // pass on: a broken member fails the restaurant
      {R"({"business": "none"})", true},
      {R"({"promotions": [{"image_url": "a"}, 5]})", true},
      {R"({"promotions": {}})", true},
      {R"({"offer_texts": [null]})", true},
      {R"({"allergies": ["Nuts", 5]})", true},
      {R"({"cuisine_list": "Thai"})", true},
      // an empty array where an object belongs reads as a missing member
      {R"({"business": []})", false,
       [](const Restaurant& r) {
         EXPECT_EQ(r.business.id, 0);
         EXPECT_EQ(r.business.connectStripePublicKey, "");
       }},
      {R"({"restaurant_timing": []})", false, [](const Restaurant& r) { EXPECT_EQ(r.pickTimeList.mondayStatus, ""); }},
      // collection times that are no object read as none
      {R"({"restaurant_timing": ""})", false, [](const Restaurant& r) { EXPECT_EQ(r.pickTimeList.mondayStatus, ""); }},
      {R"({"restaurant_timing": [1]})", false, [](const Restaurant& r) { EXPECT_EQ(r.pickTimeList.mondayStatus, ""); }},
      // drop: the member takes its default and the restaurant decodes
      {R"({"table": [], "epos_customer": ""})", false,
       [](const Restaurant& r) {
         EXPECT_EQ(r.table.id, 0);
         EXPECT_EQ(r.eposCustomer.name, "");
       }},
      {R"({"table": {"id": 4, "table_status": "busy"}})", false, [](const Restaurant& r) { EXPECT_EQ(r.table.id, 0); }},
      {R"({"payment_methods": [{"payment_method_name": "Card"}, 5]})", false,
       [](const Restaurant& r) { EXPECT_TRUE(r.arrPayments.empty()); }},
      {R"({"surcharges": [{"id": 1}, "x"]})", false, [](const Restaurant& r) { EXPECT_TRUE(r.surcharges.empty()); }},
      {R"({"allergies": null, "cuisine_list": null})", false,
       [](const Restaurant& r) {
         // Null counts as an empty list for these two, while a wrong element or a plain text in
         // them fails the restaurant, as above.
         EXPECT_TRUE(r.allergies.empty());
         EXPECT_TRUE(r.cuisineLists.empty());
       }},
      {R"({"payment_methods": [{"payment_method_name": "Card", "ios_status": 1}],
           "surcharges": [{"id": "7", "surcharge_amount": "1.50", "surcharge_name": "Bag"}, {"surcharge_amount": true}],
           "allergies": ["Nuts"], "cuisine_list": ["Thai", "Indian"]})",
       false,
       [](const Restaurant& r) {
         ASSERT_EQ(r.arrPayments.size(), 1u);
         // Values are converted to the type of the member: the number 1 becomes text here, "1.50"
         // becomes 1.5 below, and true becomes 1.0.
         EXPECT_EQ(r.arrPayments[0].iosStatus, "1");
         ASSERT_EQ(r.surcharges.size(), 2u);
         EXPECT_EQ(r.surcharges[0]->id, 7);
         EXPECT_EQ(r.surcharges[0]->surchargeAmount, 1.5);
         EXPECT_EQ(r.surcharges[1]->surchargeAmount, 1.0);
         EXPECT_EQ(r.allergies, std::vector<std::string>{"Nuts"});
         EXPECT_EQ(r.cuisineLists, (std::vector<std::string>{"Thai", "Indian"}));
       }},
  });
}

TEST(RestaurantDetailModel, FirstBrokenMemberInReadingOrderIsReported) {
  // Four members are broken at once, and allergies stands last in this object. It is still the one
  // reported, so the order in which the decoder reads decides, not the order of the keys.
  Json restaurant = {{"cuisine_list", 1}, {"promotions", 1}, {"business", 1}, {"allergies", 1}};
  try {
    (void)decodeRecord<Restaurant>(restaurant);
    // Without this, a decode that wrongly succeeds would skip the catch block and the test would
    // pass.
    FAIL();
  } catch (const DecodingError& error) {
    EXPECT_EQ(error.path(), "allergies");
  }
}

TEST(RestaurantDetailModel, PlainFieldsAreLenientAndIndependent) {
  runDecodeCases<Restaurant>({
      {R"({"id": "42", "total_reviews": "12.9"})", false,
       [](const Restaurant& r) {
         EXPECT_EQ(r.id, 42);
         // A fraction is cut towards zero: 12.9 gives 12 and, in the next case, -3.7 gives -3 and
         // not -4. After that, 1e30 does not fit a 64-bit integer and reads as 0.
         EXPECT_EQ(r.totalReviews, 12);
       }},
      {R"({"total_reviews": -3.7})", false, [](const Restaurant& r) { EXPECT_EQ(r.totalReviews, -3); }},
      {R"({"total_reviews": "1e30"})", false, [](const Restaurant& r) { EXPECT_EQ(r.totalReviews, 0); }},
      {R"({"deliveryCharges": "2.50", "delivery_charge": 3})", false,
       [](const Restaurant& r) {
         // The two similar keys fill two separate members, one a number and one a text.
         EXPECT_EQ(r.deliveryCharges, 2.5);
         EXPECT_EQ(r.delivery_charge, "3");
       }},
      {R"({"status": 1, "currentStatus": "open", "restaurant_status": true, "new": 1})", false,
       [](const Restaurant& r) {
         // Three different status keys each reach their own member, so none of them may stand in
         // for another.
         EXPECT_EQ(r.status, "1");
         EXPECT_EQ(r.currentStatus, "open");
         EXPECT_EQ(r.restaurantStatus, "true");
         EXPECT_EQ(r.new_, "1");
       }},
      {R"({"restaurant_timing": {"pick_monday_status": 0, "pick_sunday_first_opentime": "11:00"}})", false,
       [](const Restaurant& r) {
         EXPECT_EQ(r.pickTimeList.mondayStatus, "0");
         EXPECT_EQ(r.pickTimeList.sundayFirstOpentime, "11:00");
       }},
  });
}

TEST(RestaurantDetailModel, DefaultValueHasStatusZeroAndSurvivesStoring) {
  Restaurant defaults;
  // The default is "0", but a missing key reads as an empty text. The key therefore has to be
  // written, or a stored default would come back with another status.
  EXPECT_EQ(defaults.status, "0");
  Json encoded = encodeRecord(defaults);
  // This counts the written keys and has to follow any change to the coded fields.
  EXPECT_EQ(encoded.size(), 103u);
  EXPECT_EQ(encoded["status"], "0");
  EXPECT_EQ(encoded["business"], Json({{"id", 0}, {"connect_service", 0}, {"connect_stripe_public_key", ""}}));
  EXPECT_EQ(encoded["surcharges"], Json::array());
  EXPECT_EQ(decodeRecord<Restaurant>(encoded).status, "0");
}

TEST(RestaurantDetailModel, TotalReviewsComesBackExactUpToTwoToThe53) {
  Restaurant restaurant;
  // This is 2 to the power of 53, up to which a double holds each integer exactly. The next
  // integer has no double of its own, so the second check expects it to come back changed.
  restaurant.totalReviews = 9007199254740992;
  EXPECT_EQ(decodeRecord<Restaurant>(encodeRecord(restaurant)).totalReviews, 9007199254740992);
  restaurant.totalReviews = 9007199254740993;
  EXPECT_NE(decodeRecord<Restaurant>(encodeRecord(restaurant)).totalReviews, 9007199254740993);
}

TEST(TimeSlotRecords, OnlyTheServiceKeysAreReadAndHalvesNeverFail) {
  runDecodeCases<TimeSlotModel>({
      {R"({"dayAfterTomorrow": "10:00", "today": 12, "tomorrow": false})", false,
       [](const TimeSlotModel& slots) {
         // The key is all lower case, dayaftertomorrow, as the encoded text further down shows, so
         // the camel case spelling is not read.
         EXPECT_EQ(slots.dayAfterTomorrow, "");
         EXPECT_EQ(slots.today, "12");
         EXPECT_EQ(slots.tomorrow, "false");
       }},
  });
  runDecodeCases<OrderTimesModel>({
      {R"({"pickup": "10:00"})", false,
       [](const OrderTimesModel& times) {
         // Pickup is a text and delivery is missing, yet both halves exist with empty slots, so
         // they can be followed without a null check here.
         EXPECT_EQ(times.pickup->today, "");
         EXPECT_EQ(times.delivery->today, "");
         // Pointers are compared, not contents. The two halves must be separate objects, or a
         // change to one would show in the other, which the fresh record below tests again.
         EXPECT_NE(times.pickup, times.delivery);
       }},
      {R"({"pickup": [1], "delivery": {"today": "10:00,10:30"}})", false,
       [](const OrderTimesModel& times) { EXPECT_EQ(times.delivery->today, "10:00,10:30"); }},
  });
  OrderTimesModel fresh;
  fresh.pickup->today = "changed";
  EXPECT_EQ(fresh.delivery->today, "");
  // Comparing the whole text fixes the order of the keys as well as their values.
  EXPECT_EQ(encodeRecord(OrderTimesModel{}).dump(), R"({"pickup":{"dayaftertomorrow":"","tomorrow":"","today":""},)"
                                                    R"("delivery":{"dayaftertomorrow":"","tomorrow":"","today":""}})");
}

// A null status reads as the default one, but a text fails the table. Decoded inside a restaurant,
// such a table is dropped as a whole, so its id is lost too.
TEST(TableRecords, StatusFailsTheTableAndKeysAreExact) {
  runDecodeCases<TableModel>({
      {R"({"table_status": null, "id": "12", "number": 7})", false,
       [](const TableModel& table) {
         EXPECT_EQ(table.id, 12);
         EXPECT_EQ(table.number, "7");
         EXPECT_EQ(table.tableStatus.id, 0);
       }},
      {R"({"table_status": "free"})", true},
      {R"({"id": 12.9, "table_status": {"topColor": "#fff", "top_color": "#000", "status": 1}})", false,
       [](const TableModel& table) {
         EXPECT_EQ(table.id, 12);
         // Both spellings are given with different colours to show that top_color is the one read.
         EXPECT_EQ(table.tableStatus.topColor, "#000");
         EXPECT_EQ(table.tableStatus.status, "1");
       }},
  });
  runDecodeCases<CustomerModel>({
      {R"({"name": "Ana", "mobile": "07700", "email": "a@b"})", false,
       [](const CustomerModel& customer) { EXPECT_EQ(customer.id, 0); }},
  });
  // The JSON uses the name of the member, which is not a key, so the image stays empty.
  runDecodeCases<PromotionModel>({
      {R"({"imageUrl": "x.png"})", false, [](const PromotionModel& p) { EXPECT_EQ(p.imageUrl, ""); }},
  });
}

// Here a broken list is not dropped as a restaurant drops its surcharges. The failure climbs to
// the answer, even from a member deep inside one restaurant, such as its business.
TEST(RestaurantListModel, ListsFailTheWholeAnswer) {
  runDecodeCases<RestaurantListModel>({
      {R"({"banner_lists": null})", false, [](const RestaurantListModel& l) { EXPECT_TRUE(l.bannerlists.empty()); }},
      {R"({"favoriteRestaurants": [3, "7"]})", true},
      {R"({"favoriteRestaurants": [3, 7.5]})", true},
      {R"({"favoriteRestaurants": [3, null]})", true},
      {R"({"favoriteRestaurants": [3, 7.0]})", false,
       [](const RestaurantListModel& l) {
         // These ids are read strictly, unlike plain integer fields: "7", 7.5 and null fail the
         // answer, while 7.0 is a whole number and passes.
         EXPECT_EQ(l.favoriteRestaurants, (std::vector<std::int64_t>{3, 7}));
       }},
      {R"({"cuisines": ["Thai"]})", true},
      {R"({"restaurants": [{"business": 1}]})", true},
      {R"({"restaurants": [{"id": 1}, {"id": "2"}], "cuisines": [{"cuisine_name": 5}]})", false,
       [](const RestaurantListModel& l) {
         ASSERT_EQ(l.restaurants.size(), 2u);
         EXPECT_EQ(l.restaurants[1].id, 2);
         EXPECT_EQ(l.cuisiness[0].name, "5");
       }},
  });
}

TEST(CuisineAndBanner, EqualityAndOptionalTexts) {
  CuisineModel a{1, "Thai", "a.png"};
  CuisineModel b{1, "Thai", "b.png"};
  // The image takes part in equality, so the same id and name are not enough.
  EXPECT_FALSE(a == b);
  b.image = "a.png";
  EXPECT_TRUE(a == b);
  // Canonically equivalent names are equal.
  EXPECT_TRUE((CuisineModel{1, "Cafe\u0301", ""} == CuisineModel{1, "Caf\u00e9", ""}));

  auto banner = decodeRecord<BannerModel>(Json::parse(R"({"id": 1, "restaurant_id": 12, "banner_image": ""})"));
  EXPECT_EQ(banner.restId, "12");
  // An empty text that was sent stays an empty text, while the missing link becomes no value at
  // all.
  EXPECT_EQ(banner.bannerImage, "");
  EXPECT_EQ(banner.bannerLink, std::nullopt);
  Json encoded = encodeRecord(banner);
  // A link without a value is left out and not written as null.
  EXPECT_FALSE(encoded.contains("banner_link"));
  // The id came in as the number 12, but the member is a text, so it goes out as one.
  EXPECT_EQ(encoded["restaurant_id"], "12");
}

}  // namespace restaurant_record_tests
}  // namespace yumbora
