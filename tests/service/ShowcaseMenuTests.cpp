/*
 * Checks that the seeded showcase restaurants give the app enough varied data to show its menu,
 * offer, review and opening states. Each test asks a freshly started service over HTTP and mostly
 * decodes the answer with the app's own record types, so a renamed or mistyped member fails here
 * as it would in the app. The expected names, ids and counts come from the seed, which has to
 * change together with these tests.
 */
#include <set>

#include "ServiceFixture.h"
#include "models/AccountRecords.h"
#include "models/MenuRecords.h"
#include "models/OfferRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"

namespace standin::testing {
namespace showcase_menu_tests {

// The restaurant with the large menu; the offer and review queries below repeat this id as text.
constexpr std::int64_t kShowcase = 9001;

class ShowcaseMenuTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }

  // A failed request is recorded but does not stop the test, so callers still check what they get
  // back.
  Json categoriesOf(std::int64_t restaurant) {
    auto reply = get(api("categories/"),
                     {{"prefilled", "1"}, {"nopaginate", "1"}, {"restaurant_id", std::to_string(restaurant)}});
    EXPECT_EQ(reply.status, 200) << reply.raw;
    return reply.json;
  }
};

TEST_F(ShowcaseMenuTest, TheLargeMenuHasTwelveCategoriesOfTenDishesTheAppDecodes) {
  auto json = categoriesOf(kShowcase);
  // Decoding goes through the app's CategoryModels, so the checks below see the fields as the app
  // reads them, not the raw JSON names.
  auto categories = yumbora::decodeRecord<std::vector<std::shared_ptr<yumbora::CategoryModels>>>(json);
  ASSERT_EQ(categories.size(), 12u);
  std::set<std::int64_t> ids;
  int withSizes = 0, withGroups = 0, featured = 0, suggested = 0;
  std::set<std::string> groupNames;
  for (const auto& category : categories) {
    EXPECT_EQ(category->arrMenu.size(), 10u) << category->categoryName;
    for (const auto& item : category->arrMenu) {
      // insert() reports false for an id already in the set, so a dish listed in two categories
      // fails with its id.
      EXPECT_TRUE(ids.insert(item->id).second) << "dish ids are unique: " << item->id;
      EXPECT_EQ(item->restId, kShowcase);
      // The checks below call front() on the variants, which is undefined for an empty list, so
      // the test has to stop here.
      ASSERT_FALSE(item->arrVariant.empty()) << item->menuName;
      // The comparison adds 0 or 1, so each counter ends up as the number of dishes that have the
      // feature.
      withSizes += item->arrVariant.size() >= 2;
      // Only the first variant's groups are looked at, so a dish whose groups sit on a later
      // variant is not counted.
      for (const auto& group : item->arrVariant.front()->arrMainAddOns) {
        groupNames.insert(group->name);
        EXPECT_FALSE(group->arrSubAdons.empty());
      }
      withGroups += !item->arrVariant.front()->arrMainAddOns.empty();
      // Three spellings of the flag are accepted, so the count does not depend on the letter case
      // used in the seed.
      featured += item->featured == "yes" || item->featured == "Yes" || item->featured == "YES";
      suggested += item->isSuggest == 1;
    }
  }
  // Twelve categories of ten dishes make 120 ids only if none repeats. The counts after this are
  // minimums, so dishes can be changed without breaking the test.
  EXPECT_EQ(ids.size(), 120u);
  EXPECT_GE(withSizes, 10);
  EXPECT_GE(withGroups, 10);
  EXPECT_GE(featured, 5);
  EXPECT_GE(suggested, 5);
  for (const char* name : {"Sauce", "Sides", "Spice level"}) EXPECT_TRUE(groupNames.contains(name)) << name;
}

TEST_F(ShowcaseMenuTest, ADishAnswersWithItsVariantsAndGroups) {
  auto json = categoriesOf(kShowcase);
  std::optional<Json> burger;
  // The dish is found by name, so its id is not fixed in the test and may change with the seed.
  for (const auto& category : json)
    for (const auto& item : category["menu"])
      if (item["menu_name"] == "Tikka Burger") burger = item;
  ASSERT_TRUE(burger);
  auto reply = get(api("menu/" + std::to_string((*burger)["id"].get<std::int64_t>())));
  ASSERT_EQ(reply.status, 200);
  auto item = yumbora::decodeRecord<std::shared_ptr<yumbora::RestaurantMenuModel>>(reply.json);
  ASSERT_EQ(item->arrVariant.size(), 1u);
  const auto& groups = item->arrVariant.front()->arrMainAddOns;
  // The checks below go by position, so the order of the groups and of the choices within them is
  // part of what is tested.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->name, "Sauce");
  EXPECT_EQ(groups[0]->maxCount, 2);
  EXPECT_EQ(groups[0]->arrSubAdons[0]->name, "BBQ");
  EXPECT_EQ(groups[0]->arrSubAdons[1]->name, "Mayo");
  EXPECT_EQ(groups[1]->name, "Sides");
  EXPECT_EQ(groups[1]->minCount, 1);
  EXPECT_EQ(groups[1]->arrSubAdons[0]->name, "Chips");
}

TEST_F(ShowcaseMenuTest, TheRestaurantOffersAndReviewsMatchWhatTheMenuLooksFor) {
  auto restaurant = get(api("restaurants/" + std::to_string(kShowcase)));
  ASSERT_EQ(restaurant.status, 200);
  EXPECT_EQ(restaurant.json.size(), 103u) << "the same members as every other restaurant";
  auto record = yumbora::decodeRecord<yumbora::RestaurantDetailModel>(restaurant.json);
  EXPECT_EQ(record.rewardOption, "Yes");
  EXPECT_EQ(record.restaurantName, "Masala Junction");
  for (const char* allergen : {"Halal", "Eggs", "Sulphur dioxide", "Mustard"})
    EXPECT_NE(std::find(record.allergies.begin(), record.allergies.end(), allergen), record.allergies.end())
        << allergen;

  auto offers = get(api("restaurants/offer-all/"), {{"nopaginate", "1"}, {"restaurant_id", "9001"}});
  ASSERT_EQ(offers.status, 200);
  auto all = yumbora::decodeRecord<yumbora::OfferAllModel>(offers.json);
  // Every kind of offer must have at least one entry; a single empty list would leave that kind
  // without an example in the app.
  for (const auto* list : {&all.multiplePriceOffers, &all.dayOffers, &all.dayProductOffers, &all.dayPriceOffers,
                           &all.offers, &all.productOffers, &all.priceOffers})
    EXPECT_FALSE(list->empty());

  auto reviews = get(api("reviews/"), {{"nopaginate", "1"}, {"restaurant_id", "9001"}, {"status", "1"}});
  ASSERT_EQ(reviews.status, 200);
  EXPECT_EQ(yumbora::decodeRecord<std::vector<yumbora::ReviewModel>>(reviews.json).size(), 5u);

  auto referral = get(api("referrals/"), {{"nopaginate", "1"}});
  EXPECT_EQ(yumbora::decodeRecord<yumbora::ReferralSettingsModel>(referral.json).referralOption, "Yes");
}

TEST_F(ShowcaseMenuTest, TheOtherShowcaseRestaurantsShowTheOtherStates) {
  struct Case {
    std::int64_t id;
    const char* currentStatus;
    const char* mondayStatus;
  };
  // Restaurant 9003 takes preorders although its Monday is marked open, so the current status and
  // the weekday status are checked separately.
  for (const auto& c : {Case{9002, "open", "open"}, Case{9003, "preorder", "open"}, Case{9004, "closed", "close"}}) {
    auto reply = get(api("restaurants/" + std::to_string(c.id)));
    ASSERT_EQ(reply.status, 200) << c.id;
    EXPECT_EQ(reply.json["currentStatus"], c.currentStatus);
    EXPECT_EQ(reply.json["monday_status"], c.mondayStatus);
    // Even the closed restaurant must still return its menu.
    EXPECT_FALSE(categoriesOf(c.id).empty()) << c.id;
    auto offers = get(api("restaurants/offer-all/"), {{"nopaginate", "1"}, {"restaurant_id", std::to_string(c.id)}});
    EXPECT_EQ(offers.status, 200) << c.id;
  }
  auto nearby = postForm(api("restaurants/nearby/"), httplib::Params{{"postcode", "YB1 2AB"}});
  std::set<std::int64_t> listed;
  // The ids go into a set because only presence in the nearby list matters, not the order or which
  // other restaurants are listed.
  for (const auto& restaurant : nearby.json["restaurants"]) listed.insert(restaurant["id"].get<std::int64_t>());
  for (std::int64_t id : {9001, 9002, 9003, 9004}) EXPECT_TRUE(listed.contains(id)) << id;
}

}  // namespace showcase_menu_tests
}  // namespace standin::testing
