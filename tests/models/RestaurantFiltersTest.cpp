/*
 * Checks the rules that narrow, order and search a restaurant list held in memory. Small helpers
 * build restaurants and dietary options, and each test walks a table of inputs with the expected
 * answer. Parsing of the cuisine text and dietary lookup by name come first, then the filter that
 * combines them, the sorts, and sortedAndFiltered, which does both. The name search, the popular
 * mark and the distance text stand apart from that path.
 */
#include <gtest/gtest.h>

#include "models/RestaurantFilters.h"

namespace yumbora {
namespace restaurant_filters_test {

RestaurantDetailModel restaurant(std::int64_t id, std::string cuisines = "") {
  RestaurantDetailModel r;
  r.id = id;
  r.restaurantcuisine = std::move(cuisines);
  return r;
}

// Reduces a list to its ids in order, so that a sort result can be compared in one step.
std::vector<std::int64_t> ids(const std::vector<RestaurantDetailModel>& list) {
  std::vector<std::int64_t> out;
  for (const auto& r : list) out.push_back(r.id);
  return out;
}

// Two entries share the name Vegan under ids 2 and 9, so a lookup by name has to return more than
// one. The order matters too, as a test expects id 2 first.
std::vector<std::shared_ptr<DietaryModel>> dietary() {
  return {std::make_shared<DietaryModel>(DietaryModel{2, "Vegan"}),
          std::make_shared<DietaryModel>(DietaryModel{4, "Halal"}),
          std::make_shared<DietaryModel>(DietaryModel{9, "Vegan"})};
}

// The text is cut at commas and a piece counts only if it is an integer from end to end. In "3,
// 12" the blank spoils the second piece, which leaves 3. A sign is accepted, empty pieces are
// skipped, and a number too large for 64 bits is dropped, not clamped.
TEST(RestaurantFilters, CuisineIdsReadEachPieceStrictly) {
  struct Case {
    const char* text;
    std::set<std::int64_t> expected;
  };
  for (const auto& c : std::vector<Case>{{"3,12", {3, 12}},
                                         {"3, 12", {3}},
                                         {"12,12", {12}},
                                         {"a,5", {5}},
                                         {"+7,-2", {7, -2}},
                                         {"3,,7", {3, 7}},
                                         {"", {}},
                                         {",", {}},
                                         {"99999999999999999999", {}}})
    EXPECT_EQ(cuisineIds(restaurant(1, c.text)), c.expected) << c.text;
}

TEST(RestaurantFilters, DietaryEntriesMatchTheNameExactly) {
  EXPECT_EQ(dietaryEntriesNamed(dietary(), "Vegan").size(), 2u);
  EXPECT_EQ(dietaryEntriesNamed(dietary(), "Vegan").front()->id, 2) << "the earlier first";
  EXPECT_TRUE(dietaryEntriesNamed(dietary(), "vegan").empty());
  EXPECT_TRUE(dietaryEntriesNamed(dietary(), "Vegan ").empty());
}

TEST(RestaurantFilters, EachChoiceKeepsOrDropsARestaurant) {
  // The base is set up to pass, so a case expecting a drop must bring its own cause, either a
  // choice or a changed field.
  RestaurantDetailModel base = restaurant(1, "3,7");
  base.averageRating = 4.0;
  base.distance = 2.0;
  base.online = "Yes";
  base.deliveryCharges = 0;
  base.rewardOption = "yes";
  // Id 2 is one of the two Vegan ids, and that one match is enough. Halal is id 4, which is not in
  // this text.
  base.restaurantDietary = "2,5";
  // The change may edit the restaurant, the choices or both before the filter runs.
  struct Case {
    const char* what;
    std::function<void(RestaurantDetailModel&, RestaurantChoices&)> change;
    bool kept;
  };
  const std::vector<Case> cases{
      {"no choices", [](auto&, auto&) {}, true},
      {"a served cuisine", [](auto&, auto& c) { c.cuisines = {7}; }, true},
      {"no served cuisine", [](auto&, auto& c) { c.cuisines = {8}; }, false},
      {"a cuisine behind a blank", [](auto& r, auto& c) { r.restaurantcuisine = "3, 7", c.cuisines = {7}; }, false},
      {"no cuisine text", [](auto& r, auto& c) { r.restaurantcuisine = "", c.cuisines = {7}; }, false},
      {"rating at the minimum", [](auto&, auto& c) { c.minimumRating = 4.0; }, true},
      {"rating below", [](auto& r, auto& c) { r.averageRating = 3.9, c.minimumRating = 4.0; }, false},
      {"rating 0 without a choice", [](auto& r, auto&) { r.averageRating = 0; }, true},
      {"exactly at the distance", [](auto&, auto& c) { c.maximumDistance = 2.0; }, true},
      {"beyond the distance", [](auto&, auto& c) { c.maximumDistance = 1.5; }, false},
      {"open now", [](auto&, auto& c) { c.filters = {"Open Now"}; }, true},
      {"closed now", [](auto& r, auto& c) { r.online = "no", c.filters = {"Open Now"}; }, false},
      {"free delivery", [](auto&, auto& c) { c.filters = {"Free Delivery"}; }, true},
      {"paid delivery", [](auto& r, auto& c) { r.deliveryCharges = 1.99, c.filters = {"Free Delivery"}; }, false},
      {"loyalty points", [](auto& r, auto& c) { r.rewardOption = "YES", c.filters = {"Loyalty Points"}; }, true},
      {"no loyalty points", [](auto& r, auto& c) { r.rewardOption = "no", c.filters = {"Loyalty Points"}; }, false},
      {"a served dietary option", [](auto&, auto& c) { c.filters = {"Vegan"}; }, true},
      {"an unserved dietary option", [](auto&, auto& c) { c.filters = {"Halal"}; }, false},
      {"an unknown option", [](auto&, auto& c) { c.filters = {"Kosher"}; }, true},
      {"options in turn",
       [](auto&, auto& c) {
         // Vegan passes and Halal does not, so the restaurant is dropped: one option that holds
         // can't make up for another that fails.
         c.filters = {"Vegan", "Halal"};
       },
       false},
  };
  for (const auto& c : cases) {
    // Cases work on a copy and on new choices, so that no change leaks into the next one.
    RestaurantDetailModel r = base;
    RestaurantChoices choices;
    c.change(r, choices);
    EXPECT_EQ(restaurantPassesFilters(r, choices, dietary()), c.kept) << c.what;
  }
  RestaurantChoices vegan{.filters = {"Vegan"}};
  RestaurantDetailModel other = base;
  // Id 4 is not a Vegan id. With an empty option list the name has no ids to compare, so it is
  // ignored, as "Kosher" is above.
  other.restaurantDietary = "4";
  EXPECT_TRUE(restaurantPassesFilters(other, vegan, {})) << "without stored options a dietary name drops nothing";
}

TEST(RestaurantFilters, SortsAreStableAndNamedExactly) {
  auto make = [](std::int64_t id, std::int64_t orders, double charge, double minimum, double rating, double miles) {
    RestaurantDetailModel r;
    r.id = id;
    r.totalOrders = orders;
    r.deliveryCharges = charge;
    r.minimumOrder = minimum;
    r.averageRating = rating;
    r.distance = miles;
    return r;
  };
  // The ties are deliberate: 1 and 3 share their orders, charge and rating, and 2 and 3 share the
  // minimum of 8. Tied restaurants must keep the order of this list, so "Most Popular" gives 2,
  // then 1 before 3. An unstable sort could swap them.
  const std::vector<RestaurantDetailModel> answer{make(1, 5, 0, 10, 4.0, 2.5), make(2, 9, 1.99, 8, 4.5, 0.4),
                                                  make(3, 5, 0, 8, 4.0, 1.0)};
  struct Case {
    std::string option;
    std::vector<std::int64_t> expected;
    bool named;
  };
  for (const auto& c : std::vector<Case>{{"Most Popular", {2, 1, 3}, true},
                                         {"Cheapest Delivery", {1, 3, 2}, true},
                                         {"Lowest Minimum Order", {2, 3, 1}, true},
                                         {"Highest Rated", {2, 1, 3}, true},
                                         {"Nearest Restaurant", {2, 3, 1}, true},
                                         {"most popular", {1, 2, 3}, false},
                                         {"", {1, 2, 3}, false}}) {
    // Sorting works in place, hence the copy. An unknown option, even one that differs just in
    // case, leaves the order alone.
    auto list = answer;
    sortRestaurants(list, c.option);
    EXPECT_EQ(ids(list), c.expected) << c.option;
    EXPECT_EQ(isSortOption(c.option), c.named) << c.option;
  }
  // A minimum of 4.2 keeps restaurant 2 with its 4.5 and drops the other two at 4.0.
  auto filtered = sortedAndFiltered(answer, RestaurantChoices{.minimumRating = 4.2, .sort = "Most Popular"}, {});
  EXPECT_EQ(ids(filtered), (std::vector<std::int64_t>{2}));
  EXPECT_TRUE(sortedAndFiltered({}, RestaurantChoices{.cuisines = {1}}, {}).empty());
}

// Spaces are ignored in both texts, so "uelot" is found across the gap in "Blue Lotus", while the
// hyphen still counts as a character. A query that is empty once its spaces are gone finds
// nothing, although an empty text is contained in every name.
TEST(RestaurantFilters, NameSearchIgnoresSpacesAndCase) {
  struct Case {
    const char* name;
    const char* query;
    bool found;
  };
  for (const auto& c : std::vector<Case>{{"Blue Lotus Kitchen", "blue lotus", true},
                                         {"Blue Lotus Kitchen", "BLUELOTUS", true},
                                         {"Blue Lotus Kitchen", "uelot", true},
                                         {"Blue Lotus Kitchen", "blue-lotus", false},
                                         {"PizzaHut", "pizza hut", true},
                                         {"Pizza Place", "PIZ", true},
                                         {"Pizza Place", "", false},
                                         {"Pizza Place", "   ", false}})
    EXPECT_EQ(nameMatches(c.name, c.query), c.found) << c.name << " / " << c.query;
}

// The mark is compared as text and not read as a number, so "01" does not count.
TEST(RestaurantFilters, PopularMeansTheTextOne) {
  for (const auto& [text, popular] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"0", false}, {"01", false}, {"true", false}, {"", false}}) {
    RestaurantDetailModel r;
    r.new_ = text;
    EXPECT_EQ(isPopular(r), popular) << text;
  }
  // Two decimals are shown even for whole or zero distances.
  EXPECT_EQ(distanceText(1.5), "1.50");
  EXPECT_EQ(distanceText(0), "0.00");
}

}  // namespace restaurant_filters_test
}  // namespace yumbora
