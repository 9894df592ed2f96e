/*
 * Builds and sends the nearby-restaurants request, publishes its answer, and holds the plain
 * functions that decide what a list screen displays. A fetch raises inProgress, takes its
 * parameters from stored values at that moment, and hands the decoded record to applyRestaurants,
 * which lowers the flag again. The free functions touch no view model state: the caller passes in
 * the lists, flags and search text.
 */
#include "discovery/RestaurantsListViewModel.h"

#include "discovery/DiscoveryRequests.h"
#include "models/RestaurantFilters.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

Json RestaurantsListViewModel::parameters(std::optional<std::int64_t> cuisineId) {
  Json parameters;
  if (auto address = StoredValues::selectedAddress()) {
    parameters["postcode"] = address->zipcode;
    parameters["latitude"] = address->latitude;
    parameters["longitude"] = address->longitude;
  } else {
    parameters["postcode"] = "";
    parameters["latitude"] = 0;
    parameters["longitude"] = 0;
  }
  // The customer id goes out as text while cuisine_id below stays a number; a signed-in user with
  // no stored id sends "0".
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    parameters["customer_id"] = std::to_string(StoredValues::customerId().value_or(0));
  if (cuisineId) parameters["cuisine_id"] = *cuisineId;
  return parameters;
}

void RestaurantsListViewModel::fetchRestaurants(std::optional<std::int64_t> cuisineId) {
  inProgress = true;
  // The callback holds this shared pointer, so the model outlives the request; the object must
  // therefore already be owned by a shared_ptr.
  auto self = shared_from_this();
  sendDiscoveryRequest<RestaurantListModel>(
      parameters(cuisineId), AppConstants::nearbyRestaurantsURL(), HTTPMethod::POST,
      [self](std::string, std::optional<RestaurantListModel> record) { self->applyRestaurants(std::move(record)); });
}

void RestaurantsListViewModel::applyRestaurants(std::optional<RestaurantListModel> record) {
  inProgress = false;
  // Without a record the earlier lists and the answer count stay as they were; only the spinner
  // flag has changed.
  if (!record) return;
  arrOriginalResturats = std::move(record->restaurants).toVector();
  arrCusines = record->cuisiness;
  arrFavRestaurant = record->favoriteRestaurants;
  // Raised after the three lists, so whoever reacts to the count finds the new data in place.
  answers = answers.get() + 1;
}

RestaurantListContent restaurantListContent(bool hasRows, bool inProgress) {
  if (hasRows) return RestaurantListContent::rows;
  return inProgress ? RestaurantListContent::spinner : RestaurantListContent::empty;
}

std::vector<RestaurantDetailModel> listedRestaurants(bool popularMode,
                                                     const std::vector<RestaurantDetailModel>& handedIn,
                                                     const std::vector<RestaurantDetailModel>& loaded,
                                                     const std::string& searchText) {
  std::vector<RestaurantDetailModel> base;
  if (popularMode) {
    for (const auto& restaurant : handedIn)
      if (isPopular(restaurant)) base.push_back(restaurant);
  } else {
    base = loaded;
  }
  // Text made only of spaces becomes an empty query and so keeps the whole base list.
  const std::string query = withoutSpaces(searchText);
  if (query.empty()) return base;
  std::vector<RestaurantDetailModel> found;
  for (const auto& restaurant : base)
    if (nameMatches(restaurant.restaurantName, query)) found.push_back(restaurant);
  return found;
}

}  // namespace yumbora
