/*
 * Checks a diner's favourite restaurants and the nearby list that also reports them, over HTTP
 * against a started service. Each test signs in for itself where it needs to, sets favourites
 * through one endpoint and reads them back through two, so a change has to agree in both. The last
 * tests turn to the nearby list alone: its cuisine filter and the variety of the seeded
 * restaurants.
 */
#include <set>

#include "ServiceFixture.h"

namespace standin::testing {
namespace favourite_tests {

struct FavouriteTest : ServiceTest {
  // Unlike a fixture that signs in here, this one leaves the session out, because the first test
  // needs a caller without one.
  void SetUp() override { startService(); }

  // Both values are strings so that the tests can send malformed ones such as "abc" or an empty
  // flag.
  Reply setFavourite(const std::string& restaurant, const std::string& flag) {
    return postForm(api("favourite-restaurants"),
                    httplib::Params{{"nopaginate", "1"}, {"restaurant_id", restaurant}, {"is_favourite", flag}});
  }
  std::vector<std::int64_t> listed(const httplib::Params& extra = {}) {
    httplib::Params query{{"nopaginate", "1"}, {"is_favourite", "1"}};
    query.insert(extra.begin(), extra.end());
    auto reply = get(api("favourite-restaurants"), query);
    // Must be an EXPECT: the fatal ASSERT forms return without a value and don't compile in a
    // function that returns one.
    EXPECT_EQ(reply.status, 200) << reply.raw;
    std::vector<std::int64_t> ids;
    for (const auto& entry : reply.json) ids.push_back(entry["restaurant"]["id"].get<std::int64_t>());
    return ids;
  }
  std::vector<std::int64_t> nearbyFavourites() {
    auto reply = postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "YB1 2AB"}});
    return reply.json["favoriteRestaurants"].get<std::vector<std::int64_t>>();
  }
};

TEST_F(FavouriteTest, FavouritesBelongToASignedInDiner) {
  EXPECT_EQ(get(api("favourite-restaurants"), {{"nopaginate", "1"}}).status, 401);
  EXPECT_EQ(setFavourite("3", "1").status, 401);
}

TEST_F(FavouriteTest, SettingAndUnsettingTwiceChangesNothingMore) {
  ASSERT_EQ(signIn().status, 200);
  // The second round repeats the same request and must get the same answer, so setting a favourite
  // is not a toggle.
  for (int round = 0; round < 2; ++round) {
    auto set = setFavourite("3", "1");
    ASSERT_EQ(set.status, 200) << set.raw;
    EXPECT_EQ(set.json["restaurant"]["id"], 3);
    EXPECT_EQ(set.json["restaurant"]["is_favourite"], 1);
  }
  ASSERT_EQ(setFavourite("16", "1").status, 200);
  // Order matters in this comparison: 3 was set first, and setting it again must neither repeat it
  // nor move it.
  EXPECT_EQ(listed(), (std::vector<std::int64_t>{3, 16})) << "in the order chosen, each once";
  EXPECT_EQ(nearbyFavourites(), (std::vector<std::int64_t>{3, 16}));

  for (int round = 0; round < 2; ++round) {
    auto unset = setFavourite("3", "0");
    ASSERT_EQ(unset.status, 200) << unset.raw;
    EXPECT_EQ(unset.json["restaurant"]["is_favourite"], 0);
  }
  EXPECT_EQ(listed(), (std::vector<std::int64_t>{16}));
  // The list is read again from a restarted service after a new sign-in, so a favourite held only
  // in the running process or the old session would be lost here.
  restartService();
  ASSERT_EQ(signIn().status, 200);
  EXPECT_EQ(listed(), (std::vector<std::int64_t>{16})) << "kept by the service";
}

TEST_F(FavouriteTest, AFavouriteNeedsAKnownRestaurantAndAClearFlag) {
  ASSERT_EQ(signIn().status, 200);
  struct Case {
    const char* restaurant;
    const char* flag;
    int status;
  };
  // An unknown but well-formed id is 404, while an id that is not a number and a flag other than 0
  // or 1 are 422.
  for (const auto& c : std::vector<Case>{
           {"999", "1", 404}, {"abc", "1", 422}, {"", "1", 422}, {"3", "2", 422}, {"3", "", 422}, {"3", "yes", 422}}) {
    auto reply = setFavourite(c.restaurant, c.flag);
    EXPECT_EQ(reply.status, c.status) << c.restaurant << " / " << c.flag;
    EXPECT_FALSE(reply.message().empty());
  }
  // None of the refused requests may have stored a favourite.
  EXPECT_TRUE(listed().empty());
}

TEST_F(FavouriteTest, TheListCarriesEachRestaurantWithItsDistanceFromTheNamedPlace) {
  ASSERT_EQ(signIn().status, 200);
  ASSERT_EQ(setFavourite("1", "1").status, 200);
  auto reply = get(api("favourite-restaurants"),
                   {{"nopaginate", "1"}, {"is_favourite", "1"}, {"latitude", "53.8008"}, {"longitude", "-1.5491"}});
  ASSERT_EQ(reply.status, 200);
  ASSERT_EQ(reply.json.size(), 1u);
  const auto& entry = reply.json[0];
  EXPECT_EQ(entry["restaurant"]["restaurant_name"], "Trattoria Lumo");
  // A range and not an exact figure, so small changes in how the distance is computed or rounded
  // don't break the test.
  EXPECT_GT(entry["restaurant"]["distance"].get<double>(), 0.5);
  EXPECT_LT(entry["restaurant"]["distance"].get<double>(), 2.0);
  EXPECT_TRUE(entry["order_count"].is_number_integer());
}

TEST_F(FavouriteTest, NearbyNarrowsToOneCuisineWhenAskedTo) {
  auto nearby = [this](const std::string& cuisine) {
    return postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "YB1 2AB"}, {"cuisine_id", cuisine}});
  };
  auto all = nearby("0");
  ASSERT_EQ(all.status, 200);
  auto pizza = nearby("6");
  ASSERT_EQ(pizza.status, 200);
  ASSERT_FALSE(pizza.json["restaurants"].empty());
  EXPECT_LT(pizza.json["restaurants"].size(), all.json["restaurants"].size());
  for (const auto& restaurant : pizza.json["restaurants"]) {
    // The commas around the list make the search match whole ids. For "16,26" the text becomes
    // ",16,26,", which does not contain ",6,", though a plain search for "6" would have matched.
    std::string cuisines = "," + restaurant["restaurant_cuisine"].get<std::string>() + ",";
    EXPECT_NE(cuisines.find(",6,"), std::string::npos) << restaurant["restaurant_name"];
  }
  EXPECT_EQ(nearby("").json["restaurants"].size(), all.json["restaurants"].size()) << "empty means every cuisine";
  EXPECT_TRUE(nearby("999").json["restaurants"].empty());
  // Text that is not a number is refused, while an unknown number such as 999 is accepted and
  // simply matches nothing.
  EXPECT_EQ(nearby("six").status, 422);
}

TEST_F(FavouriteTest, TheDemoTownHasEnoughVarietyAroundOnePostcode) {
  auto reply = postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "YB1 2AB"}});
  ASSERT_EQ(reply.status, 200);
  const auto& restaurants = reply.json["restaurants"];
  EXPECT_GE(restaurants.size(), 40u);
  int closed = 0, preorder = 0, collectionOnly = 0, offers = 0, freeDelivery = 0, popular = 0;
  std::set<double> ratings;
  std::set<std::string> cuisines, dietary;
  for (const auto& r : restaurants) {
    // Each comparison adds 0 or 1, so one pass fills all the counters. A restaurant may count in
    // several of them.
    closed += r["currentStatus"] == "closed";
    preorder += r["currentStatus"] == "preorder";
    collectionOnly += r["restaurant_delivery"] == "no";
    offers += !r["offer_texts"].empty();
    freeDelivery += r["deliveryCharges"].get<double>() == 0;
    popular += r["new"] == "1";
    ratings.insert(r["average_rating"].get<double>());
    // The whole cuisine text goes in as one entry, so the set counts distinct combinations and not
    // single cuisines.
    cuisines.insert(r["restaurant_cuisine"].get<std::string>());
    dietary.insert(r["restaurant_dietary"].get<std::string>());
  }
  // These are lower bounds, so restaurants can be added to the seed without touching the test, but
  // removing some may fail it.
  EXPECT_GE(closed, 3);
  EXPECT_GE(preorder, 2);
  EXPECT_GE(collectionOnly, 2);
  EXPECT_GE(offers, 10);
  EXPECT_GE(freeDelivery, 4);
  EXPECT_GE(popular, 6);
  EXPECT_GE(ratings.size(), 10u);
  EXPECT_GE(cuisines.size(), 12u);
  EXPECT_GE(dietary.size(), 6u);
}

}  // namespace favourite_tests
}  // namespace standin::testing
