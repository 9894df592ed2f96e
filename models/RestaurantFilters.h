#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/BasketRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/foundation/Text.h"

namespace yumbora {

// The sort options of the sort-and-filter sheet, in the sheet's order.
namespace sort_option {
inline constexpr std::string_view mostPopular = "Most Popular";
inline constexpr std::string_view highestRated = "Highest Rated";
inline constexpr std::string_view cheapestDelivery = "Cheapest Delivery";
inline constexpr std::string_view nearestRestaurant = "Nearest Restaurant";
inline constexpr std::string_view lowestMinimumOrder = "Lowest Minimum Order";
}  // namespace sort_option

// The fixed filter options; the names of the stored dietary options come between the first two and the last.
namespace filter_option {
inline constexpr std::string_view freeDelivery = "Free Delivery";
inline constexpr std::string_view loyaltyPoints = "Loyalty Points";
inline constexpr std::string_view openNow = "Open Now";
}  // namespace filter_option

// What the diner chose in the cuisines row, the cuisine picker and the sort-and-filter sheet.
struct RestaurantChoices {
  std::set<std::int64_t> cuisines;
  double minimumRating = 0;    // 0: no rating choice
  double maximumDistance = 0;  // 0: no distance choice
  std::vector<std::string> filters;
  std::string sort;
};

// The cuisine ids a restaurant lists: its text split at ",", empty pieces dropped, each piece read strictly as a
// signed decimal integer (a piece with a blank in it is skipped).
std::set<std::int64_t> cuisineIds(const RestaurantDetailModel& restaurant);
// The stored dietary options whose name is exactly `name`, in their order.
std::vector<std::shared_ptr<DietaryModel>> dietaryEntriesNamed(
    const std::vector<std::shared_ptr<DietaryModel>>& options, std::string_view name);

// Whether a restaurant passes the cuisine, rating, distance and option choices (`dietary`: the stored options).
bool restaurantPassesFilters(const RestaurantDetailModel& restaurant, const RestaurantChoices& choices,
                             const std::vector<std::shared_ptr<DietaryModel>>& dietary);
// Whether the text is exactly one of the five sort options.
bool isSortOption(std::string_view text);
// Orders the list by a sort option, stably; any other text leaves it as it is.
void sortRestaurants(std::vector<RestaurantDetailModel>& restaurants, std::string_view option);
// The restaurants that pass, in their order, then sorted by the chosen option.
std::vector<RestaurantDetailModel> sortedAndFiltered(const std::vector<RestaurantDetailModel>& restaurants,
                                                     const RestaurantChoices& choices,
                                                     const std::vector<std::shared_ptr<DietaryModel>>& dietary);

// A restaurant of the popular lists ("new" is exactly "1").
bool isPopular(const RestaurantDetailModel& restaurant);

using platform::foundation::text::withoutSpaces;
// Name search: spaces ignored on both sides, case ignored; an empty query finds nothing.
bool nameMatches(std::string_view name, std::string_view query);

// The distance text of a menu page: two decimals, no unit ("1.50").
std::string distanceText(double miles);

}  // namespace yumbora
