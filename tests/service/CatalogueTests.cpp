/*
 * Checks the read side of the service: restaurants, menus, offers, reviews, settings and
 * postcodes, as the app asks for them. Requests go through the fixture's helpers, which open
 * sealed answers, except where a test needs the raw bytes to tell a kept answer from one built
 * again. The expected numbers rest on the demo data of the town. One test stops the service,
 * damages its database and starts it again on the same files.
 */
#include <sqlite3.h>

#include "ServiceFixture.h"
#include "service/SealedAnswerCache.h"

namespace standin::testing {
namespace catalogue_tests {

class CatalogueTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }
};

TEST_F(CatalogueTest, NearbyListsTheRestaurantsAroundEitherPostcodeNearestFirst) {
  struct Case {
    httplib::Params params;
    const char* what;
  };
  // Three ways to say where the diner is: a postcode with 0, 0 as position, a lower-case postcode
  // without a space along with a real position, and a postcode alone.
  for (const auto& c :
       std::vector<Case>{{{{"postcode", "YB1 2AB"}, {"latitude", "0"}, {"longitude", "0"}}, "first postcode"},
                         {{{"postcode", "yb72qt"}, {"latitude", "53.8310"}, {"longitude", "-1.5930"}}, "position"},
                         {{{"postcode", "YB7 4QT"}}, "second postcode"}}) {
    auto reply = postForm(api("restaurants/nearby/"), c.params);
    ASSERT_EQ(reply.status, 200) << c.what << reply.raw;
    const auto& restaurants = reply.json["restaurants"];
    ASSERT_GE(restaurants.size(), 6u) << c.what;
    // Compares each restaurant with the one before it, so equal distances are allowed and only a
    // step back fails.
    for (std::size_t i = 1; i < restaurants.size(); ++i)
      EXPECT_LE(restaurants[i - 1]["distance"].get<double>(), restaurants[i]["distance"].get<double>()) << c.what;
    EXPECT_TRUE(reply.json["cuisines"].is_array() && !reply.json["cuisines"].empty());
    EXPECT_TRUE(reply.json["banner_lists"].is_array() && !reply.json["banner_lists"].empty());
    EXPECT_TRUE(reply.json["favoriteRestaurants"].is_array());
  }
  // A valid position with no restaurants near is a success with an empty list, whereas a postcode
  // that cannot be found is an error with a message.
  auto far = postForm(api("restaurants/nearby/"), httplib::Params{{"latitude", "51.5"}, {"longitude", "-0.12"}});
  EXPECT_TRUE(far.json["restaurants"].empty()) << "nothing within reach of another town";
  auto unknown = postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "ZZ9 9ZZ"}});
  EXPECT_EQ(unknown.status, 422);
  EXPECT_FALSE(unknown.message().empty());
}

// A nearby answer is kept once its position comes back: the first answer for a position is built and not kept,
// the second is kept, and from then on that very answer is sent again, filler and all. Answers for positions
// that never come back are not kept, so more of them than the kept answers' budget holds push none out.
TEST_F(CatalogueTest, OnlyNearbyAnswersWhosePositionComesBackAreKept) {
  // Returns the body exactly as sent, still sealed, because the test compares bytes. An empty
  // string stands for any failure; the size check on the first body and the checks in the loop
  // below catch it.
  auto nearbyFrom = [&](const std::string& latitude) {
    auto result =
        client->Post(api("restaurants/nearby/"), httplib::Params{{"latitude", latitude}, {"longitude", "-1.5500"}});
    return result && result->status == 200 ? result->body : std::string();
  };
  const auto first = nearbyFrom("53.8000");
  const auto second = nearbyFrom("53.8000");
  const auto third = nearbyFrom("53.8000");
  ASSERT_GT(first.size(), 100'000u) << "the demo town's restaurants";
  EXPECT_TRUE(second != first) << "built again: the first answer was not kept";
  EXPECT_TRUE(third == second) << "the second answer was kept";
  // The two bodies differ in bytes, but with filler and encryption removed they are equal. So the
  // difference above comes from sealing anew and not from changed content.
  EXPECT_EQ(restore(second), restore(first)) << "the same answer, sealed anew";
  // More answers than the budget can hold at this size, with eight to spare. If the budget were
  // 1,000,000 bytes and an answer 100,000, this would be 10 + 8 = 18 requests.
  const std::size_t once = SealedAnswerCache::kDefaultBytes / first.size() + 8;
  // Adding 1000 gives each number four digits, so the latitudes run 53.791001, 53.791002 and so
  // on. With the bare number, 1 and 10 would give 53.791 and 53.7910, which are the same position
  // asked for twice.
  for (std::size_t i = 1; i <= once; ++i) ASSERT_FALSE(nearbyFrom("53.79" + std::to_string(1000 + i)).empty()) << i;
  EXPECT_TRUE(nearbyFrom("53.8000") == second) << "still kept beside answers for positions that never come back";
}

TEST_F(CatalogueTest, RestaurantRecordsAreCompleteAndLinkTheirImagesHere) {
  auto reply = get(api("restaurants/1"));
  ASSERT_EQ(reply.status, 200);
  // An exact count: adding a member to the record or dropping one has to be followed here.
  EXPECT_EQ(reply.json.size(), 103u) << "every member of the restaurant record";
  EXPECT_EQ(reply.json["restaurant_timing"].size(), 35u);
  EXPECT_FALSE(reply.json["payment_methods"].empty());
  EXPECT_FALSE(reply.json["surcharges"].empty());
  EXPECT_EQ(reply.json["image_url"], service->baseUrl() + "/media/restaurant-1-logo.png");
  auto logo = client->Get("/media/restaurant-1-logo.png");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->status, 200);
  // A PNG file starts with a byte that is not text, followed by the letters "PNG", hence the
  // offset of 1.
  EXPECT_EQ(logo->body.substr(1, 3), "PNG") << "drawn at build time";
  EXPECT_EQ(get(api("restaurants/999")).status, 404);
  EXPECT_EQ(get(api("restaurants/abc")).status, 404);
}

TEST_F(CatalogueTest, CategoriesCarryTheirDishesWithVariantsAndAddOns) {
  auto reply = get(api("categories/"), {{"prefilled", "1"}, {"nopaginate", "1"}, {"restaurant_id", "1"}});
  ASSERT_EQ(reply.status, 200);
  ASSERT_TRUE(reply.json.is_array());
  ASSERT_FALSE(reply.json.empty());
  // Not every dish needs variants or add-ons, so these only note that at least one dish in the
  // whole menu had them.
  bool sawVariants = false, sawAddOns = false;
  for (const auto& category : reply.json) {
    ASSERT_TRUE(category["menu"].is_array()) << category.dump();
    for (const auto& item : category["menu"]) {
      EXPECT_EQ(item["restaurant_id"], 1);
      EXPECT_EQ(item["category_id"], category["id"]);
      // Counts only dishes with a real choice; a single variant is not enough.
      sawVariants |= item["variants"].size() > 1;
      for (const auto& group : item["MainAddon"]) {
        EXPECT_TRUE(group["sub_addons"].is_array());
        sawAddOns = true;
      }
    }
  }
  EXPECT_TRUE(sawVariants && sawAddOns);

  // The dish fetched by its own id must be the one the category list showed.
  auto firstItem = reply.json[0]["menu"][0];
  auto item = get(api("menu/" + std::to_string(firstItem["id"].get<std::int64_t>())));
  ASSERT_EQ(item.status, 200);
  EXPECT_EQ(item.json["menu_name"], firstItem["menu_name"]);
  EXPECT_EQ(get(api("menu/0")).status, 404);
  EXPECT_EQ(get(api("categories/"), {{"restaurant_id", "999"}}).status, 404);
}

TEST_F(CatalogueTest, OffersHoldNineListsAndTheCallersOwnVouchers) {
  auto lists = {"day_offers",   "day_price_offers", "day_product_offers",  "multiple_price_offers", "offers",
                "price_offers", "product_offers",   "restaurant_vouchers", "user_vouchers"};
  auto anonymous = get(api("restaurants/offer-all/"), {{"nopaginate", "1"}, {"restaurant_id", "2"}});
  ASSERT_EQ(anonymous.status, 200);
  for (const char* key : lists) EXPECT_TRUE(anonymous.json[key].is_array()) << key;
  // Without a sign-in the list is there but empty, so the caller can read all nine lists in the
  // same way.
  EXPECT_TRUE(anonymous.json["user_vouchers"].empty());

  ASSERT_EQ(signIn().status, 200);
  auto mine = get(api("restaurants/offer-all/"), {{"nopaginate", "1"}, {"restaurant_id", "2"}});
  ASSERT_EQ(mine.json["user_vouchers"].size(), 1u);
  // The voucher is matched to its owner inside the service, and the owner's id is left out of the
  // answer.
  EXPECT_FALSE(mine.json["user_vouchers"][0].contains("customer_id"));
}

TEST_F(CatalogueTest, CorruptStoredRecordsAreLeftOutNotAnswered) {
  // The service has to let go of the database before the test opens the same file and writes to
  // it.
  service.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "service.sqlite").c_str(), &db), SQLITE_OK);
  // The first statement leaves a JSON text cut off in the middle for restaurant 1 only. The second
  // has no WHERE clause and so hits every customer, the demo diner included.
  for (const char* corruption :
       {"UPDATE records SET body = '{\"restaurant_name\": ' WHERE kind = 'restaurant' AND id = 1",
        "UPDATE customers SET record = 'not json'"})
    ASSERT_EQ(sqlite3_exec(db, corruption, nullptr, nullptr, nullptr), SQLITE_OK) << corruption;
  sqlite3_close(db);
  // Runs again on the damaged files. The restaurant is then simply absent, from the list as well
  // as by its id, while its neighbours are still served.
  startService();

  auto nearby = postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "YB1 2AB"}});
  ASSERT_EQ(nearby.status, 200);
  for (const auto& restaurant : nearby.json["restaurants"]) EXPECT_NE(restaurant["id"], 1);
  EXPECT_EQ(get(api("restaurants/1")).status, 404);
  EXPECT_EQ(get(api("restaurants/2")).status, 200);

  auto signedIn = signIn();
  // An account cannot be left out silently as a restaurant can, since the diner is waiting for it:
  // the sign-in fails with a message.
  EXPECT_EQ(signedIn.status, 500) << "an unreadable account is an error, not a crash";
  EXPECT_FALSE(signedIn.message().empty());
  EXPECT_EQ(get(api("site-settings/")).status, 200) << "still serving";
}

TEST_F(CatalogueTest, ReviewsSettingsAndLookups) {
  auto reviews = get(api("reviews/"), {{"nopaginate", "1"}, {"restaurant_id", "1"}, {"status", "1"}});
  ASSERT_EQ(reviews.status, 200);
  ASSERT_FALSE(reviews.json.empty());
  EXPECT_TRUE(reviews.json[0]["user"].is_object());
  // The same restaurant has reviews with status 1, so the empty list shows that the status filter
  // is applied.
  EXPECT_TRUE(get(api("reviews/"), {{"restaurant_id", "1"}, {"status", "0"}}).json.empty());

  auto settings = get(api("site-settings/"));
  EXPECT_EQ(settings.json["stripe_publishkey"], std::string(yumbora::config::paymentPublishableKey()));
  EXPECT_FALSE(get(api("referrals/"), {{"nopaginate", "1"}}).json["referral_option"].get<std::string>().empty());
  EXPECT_GE(get(api("dietaries/"), {{"nopaginate", "1"}}).json.size(), 4u);

  auto publicApi = std::string(yumbora::config::publicApiPath());
  // Capitals and spaces make no difference to the search, and the answer gives the postcode in its
  // normal form each time.
  for (const char* written : {"YB12AB", "yb12ab", "YB1%202AB"}) {
    auto found = get(publicApi + "postcodes/find/" + written);
    EXPECT_EQ(found.status, 200) << written;
    EXPECT_EQ(found.json["post_code"], "YB1 2AB");
    EXPECT_TRUE(found.json["latitude"].is_number());
  }
  EXPECT_EQ(get(publicApi + "postcodes/find/").status, 404);
}

}  // namespace catalogue_tests
}  // namespace standin::testing
