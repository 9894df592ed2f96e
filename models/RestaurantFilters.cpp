/*
 * Narrows and orders a restaurant list by the diner's choices, and holds a few small helpers for
 * name search, the popular mark and distance text. sortedAndFiltered is the main path: it tests
 * each restaurant with restaurantPassesFilters, which checks cuisines, rating, distance and then
 * each option text, and hands the kept copies to sortRestaurants. Dietary options are found by
 * name among the stored entries, then compared by id with the restaurant's comma-separated text.
 * Nothing here keeps state between calls.
 */
#include "models/RestaurantFilters.h"

#include <algorithm>

#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

// Splits at commas and keeps empty pieces: "3,,5" gives "3", "" and "5", and an empty text gives
// one empty piece. The pieces are views into the caller's text, so that text must outlive them.
std::vector<std::string_view> piecesOf(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    auto comma = text.find(',');
    // Without a comma the position is npos, and substr then takes the whole rest as the last
    // piece.
    pieces.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return pieces;
}

// Compares the whole text apart from case, so "YES" counts, while an empty text or one with extra
// blanks does not.
bool saysYes(std::string_view text) { return platform::foundation::text::lowercased(text) == "yes"; }

// Compares digits as text instead of parsing them: id 5 matches the piece "5" in "3,5", but not "
// 5" or "15".
bool servesDietary(const RestaurantDetailModel& restaurant, std::int64_t dietaryId) {
  const std::string wanted = std::to_string(dietaryId);
  for (auto piece : piecesOf(restaurant.restaurantDietary))
    if (piece == wanted) return true;
  return false;
}

// One option text; it can only turn a kept restaurant into a dropped one.
bool passesOption(const RestaurantDetailModel& restaurant, std::string_view option,
                  const std::vector<std::shared_ptr<DietaryModel>>& dietary) {
  // Each fixed option rejects only on its own condition; a restaurant that meets it still goes
  // through the dietary lookup below.
  if (option == filter_option::openNow && !saysYes(restaurant.online)) return false;
  if (option == filter_option::freeDelivery && restaurant.deliveryCharges > 0) return false;
  if (option == filter_option::loyaltyPoints && !saysYes(restaurant.rewardOption)) return false;
  // An option text that names no stored dietary entry has no effect here, so an unknown option
  // keeps the restaurant. If several entries share the name, only the first one's id is checked.
  auto named = dietaryEntriesNamed(dietary, option);
  if (!named.empty() && named.front() && !servesDietary(restaurant, named.front()->id)) return false;
  return true;
}

// Equal keys keep their earlier order. Both directions use a strict comparison, which
// std::stable_sort requires; >= or <= would break its ordering rule.
template <class Key>
void stableSortBy(std::vector<RestaurantDetailModel>& restaurants, Key key, bool largestFirst) {
  std::stable_sort(restaurants.begin(), restaurants.end(),
                   [&](const auto& a, const auto& b) { return largestFirst ? key(a) > key(b) : key(a) < key(b); });
}

}  // namespace

// Repeated ids collapse, so "4,7,4" gives 4 and 7. A piece that does not parse is passed over
// without affecting the others.
std::set<std::int64_t> cuisineIds(const RestaurantDetailModel& restaurant) {
  std::set<std::int64_t> ids;
  for (auto piece : piecesOf(restaurant.restaurantcuisine)) {
    if (piece.empty()) continue;
    if (auto id = platform::foundation::parseInteger(piece)) ids.insert(*id);
  }
  return ids;
}

// Skips null entries, so callers can use the results without a null check. The pointers returned
// share the stored entries and do not copy them.
std::vector<std::shared_ptr<DietaryModel>> dietaryEntriesNamed(
    const std::vector<std::shared_ptr<DietaryModel>>& options, std::string_view name) {
  std::vector<std::shared_ptr<DietaryModel>> found;
  for (const auto& option : options)
    if (option && option->name == name) found.push_back(option);
  return found;
}

// The kinds of choice are combined with "and", while within the cuisines one match is enough. With
// nothing chosen, every restaurant passes.
bool restaurantPassesFilters(const RestaurantDetailModel& restaurant, const RestaurantChoices& choices,
                             const std::vector<std::shared_ptr<DietaryModel>>& dietary) {
  if (!choices.cuisines.empty()) {
    auto ids = cuisineIds(restaurant);
    // none_of is true for an empty set, so a restaurant without a readable cuisine id is dropped
    // as soon as any cuisine is chosen.
    if (std::none_of(ids.begin(), ids.end(), [&](std::int64_t id) { return choices.cuisines.contains(id); }))
      return false;
  }
  // Both limits are inclusive: a minimum of 4 keeps a rating of 4.0 and drops 3.9. A choice of 0
  // has to skip the test, because as a real maximum distance it would drop every restaurant
  // farther than 0.
  if (choices.minimumRating != 0 && restaurant.averageRating < choices.minimumRating) return false;
  if (choices.maximumDistance != 0 && restaurant.distance > choices.maximumDistance) return false;
  for (const auto& option : choices.filters)
    if (!passesOption(restaurant, option, dietary)) return false;
  return true;
}

// The comparison is case-sensitive, and the texts must stay the same as those sortRestaurants
// tests; a new sort option has to be added in both places.
bool isSortOption(std::string_view text) {
  return text == sort_option::mostPopular || text == sort_option::cheapestDelivery ||
         text == sort_option::lowestMinimumOrder || text == sort_option::highestRated ||
         text == sort_option::nearestRestaurant;
}

// Sorts in place. Order count and rating run from largest to smallest; charge, minimum order and
// distance from smallest to largest.
void sortRestaurants(std::vector<RestaurantDetailModel>& restaurants, std::string_view option) {
  if (option == sort_option::mostPopular)
    stableSortBy(
        restaurants, [](const auto& r) { return r.totalOrders; }, true);
  else if (option == sort_option::cheapestDelivery)
    stableSortBy(
        restaurants, [](const auto& r) { return r.deliveryCharges; }, false);
  else if (option == sort_option::lowestMinimumOrder)
    stableSortBy(
        restaurants, [](const auto& r) { return r.minimumOrder; }, false);
  else if (option == sort_option::highestRated)
    stableSortBy(
        restaurants, [](const auto& r) { return r.averageRating; }, true);
  else if (option == sort_option::nearestRestaurant)
    stableSortBy(
        restaurants, [](const auto& r) { return r.distance; }, false);
}

// Works on copies, so the caller's list keeps its content and order. Filtering comes first, so
// only kept restaurants are sorted, and ties fall back to the order of the input.
std::vector<RestaurantDetailModel> sortedAndFiltered(const std::vector<RestaurantDetailModel>& restaurants,
                                                     const RestaurantChoices& choices,
                                                     const std::vector<std::shared_ptr<DietaryModel>>& dietary) {
  std::vector<RestaurantDetailModel> kept;
  for (const auto& restaurant : restaurants)
    if (restaurantPassesFilters(restaurant, choices, dietary)) kept.push_back(restaurant);
  sortRestaurants(kept, choices.sort);
  return kept;
}

// The field is text, so "01" or "true" would not count. Its name ends in an underscore because new
// is a C++ keyword.
bool isPopular(const RestaurantDetailModel& restaurant) { return restaurant.new_ == "1"; }

// Removing spaces lets a match run across a word gap: the query "emo" finds "Blue Moon". A query
// of spaces alone becomes empty and so finds nothing.
bool nameMatches(std::string_view name, std::string_view query) {
  return platform::foundation::text::localizedCaseInsensitiveContains(withoutSpaces(name), withoutSpaces(query));
}

// Rounds to two decimals and does no unit conversion: 1.456 becomes "1.46".
std::string distanceText(double miles) { return platform::foundation::format("%.2f", miles); }

}  // namespace yumbora
