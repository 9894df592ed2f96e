/*
 * Loads the data behind restaurant discovery and turns each answer into published state that
 * screens redraw from. Each load or favourite change builds its parameters from stored values,
 * sends a request, and hands the decoded record, or its absence, to a matching apply step. Nearby
 * restaurants are kept unfiltered, and the filtered and sorted list is worked out from them again
 * after each load and whenever applySortAndFilter is called. The last-order path ends in the
 * basket check. Requests share the inProgress flag, except those for the basket and the last
 * order, which leave it alone.
 */
#include "discovery/HomeViewModel.h"

#include <algorithm>
#include <cmath>

#include "discovery/DiscoveryRequests.h"
#include "network/FailureMessages.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// Read from the defaults at every call, so a sign-in or sign-out counts from the next request on.
bool signedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }
// Gives 0 when no customer id is stored, so callers that need a signed-in diner test signedIn()
// first.
std::int64_t storedCustomerId() { return StoredValues::customerId().value_or(0); }

// The place of the favourites request: the delivery address when its latitude is a number other than 0 (sent
// as the texts stored), else the address of the current location, else none.
void addFavouritesPlace(Json& parameters) {
  // The order of this list is the priority: the first address with a usable latitude wins and ends
  // the search. With a delivery latitude of "0" and a current one of "52.5", the current address
  // is sent.
  for (const auto& address : {StoredValues::selectedAddress(), StoredValues::currentAddress()}) {
    if (!address) continue;
    auto latitude = platform::foundation::parseDouble(address->latitude);
    if (!latitude || *latitude == 0) continue;
    parameters["latitude"] = address->latitude;
    parameters["longitude"] = address->longitude;
    return;
  }
}

}  // namespace

// Text that does not parse, and text that parses to infinity or NaN, becomes 0, so the nearby
// request carries finite numbers.
double coordinateOrZero(const std::string& text) {
  auto value = platform::foundation::parseDouble(text);
  return value && std::isfinite(*value) ? *value : 0;
}

// The basket check cannot move into the constructor: fetchCart may call shared_from_this, which
// needs a shared_ptr that already owns the model.
std::shared_ptr<HomeViewModel> HomeViewModel::make() {
  auto model = std::make_shared<HomeViewModel>();
  model->fetchCart();
  return model;
}

RestaurantChoices HomeViewModel::choices() const {
  // The values are passed by position, so this order has to match that of RestaurantChoices.
  return {arrSelectedCusines.get(), selectRating.get(), selectDistanc.get(), selectFilter.get(), selectSort.get()};
}

bool HomeViewModel::isFavourite(std::int64_t restaurantId) const {
  const auto& ids = arrFavRestaurant.get();
  return std::find(ids.begin(), ids.end(), restaurantId) != ids.end();
}

std::vector<RestaurantDetailModel> HomeViewModel::popularRestaurants() const {
  std::vector<RestaurantDetailModel> popular;
  for (const auto& restaurant : arrOriginalResturats.get())
    if (isPopular(restaurant)) popular.push_back(restaurant);
  return popular;
}

void HomeViewModel::fetchNearbyRestaurants(const std::string& postcode, double latitude, double longitude,
                                           std::optional<std::int64_t> cuisineId) {
  Json parameters{{"postcode", postcode}, {"latitude", latitude}, {"longitude", longitude}};
  if (signedIn()) parameters["customer_id"] = std::to_string(storedCustomerId());
  if (cuisineId) parameters["cuisine_id"] = *cuisineId;
  inProgress = true;
  nearbyLoad = NearbyLoad::loading;
  // The callback holds this pointer, which keeps the model alive until the answer arrives, even if
  // its screen has gone.
  auto self = shared_from_this();
  sendDiscoveryRequest<RestaurantListModel>(
      parameters, AppConstants::nearbyRestaurantsURL(), HTTPMethod::POST,
      [self](std::string, std::optional<RestaurantListModel> record) { self->applyNearbyRestaurants(record); });
}

bool HomeViewModel::fetchNearbyForSelectedAddress() {
  auto address = StoredValues::selectedAddress();
  // Returns before any state changes, so without a stored address the loading flags stay as they
  // were and no answer will follow.
  if (!address) return false;
  fetchNearbyRestaurants(address->zipcode, coordinateOrZero(address->latitude), coordinateOrZero(address->longitude));
  return true;
}

void HomeViewModel::applyNearbyRestaurants(std::optional<RestaurantListModel> record) {
  inProgress = false;
  // A failed reload ends the refresh too, so its spinner never stays.
  isRefreshing = false;
  // On failure the lists of the previous load stay in place; only nearbyLoad tells that this one
  // failed.
  if (!record) {
    nearbyLoad = NearbyLoad::failed;
    return;
  }
  arrBanners = record->bannerlists;
  arrOriginalResturats = std::move(record->restaurants).toVector();
  arrCusines = record->cuisiness;
  std::vector<std::int64_t> favourites;
  // Keeps the first of each repeated id: 7, 3, 7 becomes 7, 3. A linear search is used, so the
  // answer's order survives.
  for (auto id : record->favoriteRestaurants)
    if (std::find(favourites.begin(), favourites.end(), id) == favourites.end()) favourites.push_back(id);
  arrFavRestaurant = favourites;
  nearbyLoad = NearbyLoad::loaded;
  // Must come after arrOriginalResturats is replaced, since the filtered list is built from it
  // with the choices still in force.
  applySortAndFilter();
}

// Starts from the full answer rather than the last filtered list, so loosening a filter brings
// restaurants back without a new request.
void HomeViewModel::applySortAndFilter() {
  auto dietary = StoredValues::dietary().value_or(std::vector<std::shared_ptr<DietaryModel>>{});
  auto current = choices();
  std::vector<RestaurantDetailModel> kept;
  for (const auto& restaurant : arrOriginalResturats.get())
    if (restaurantPassesFilters(restaurant, current, dietary)) kept.push_back(restaurant);
  arrFilterRestaurant = kept;
  // Without a recognised sort choice the filtered list keeps the order of the answer.
  if (!isSortOption(current.sort)) return;
  sortRestaurants(kept, current.sort);
  arrFilterRestaurant = kept;
}

void HomeViewModel::fetchFavouriteRestaurants() {
  Json parameters{{"nopaginate", "1"}, {"customer_id", storedCustomerId()}, {"is_favourite", 1}};
  addFavouritesPlace(parameters);
  inProgress = true;
  favouritesLoading = true;
  auto self = shared_from_this();
  sendDiscoveryRequest<std::vector<FavoriteRestaurantModel>>(
      parameters, favouriteRestaurantsURL(), HTTPMethod::GET,
      [self](std::string message, std::optional<std::vector<FavoriteRestaurantModel>> list) {
        // An answer clears the failure text, even one with an empty list, so a screen can tell no
        // favourites from a failed load.
        self->favouritesLoadFailure = list ? std::string() : FailureMessage::orNoMessage(message);
        self->applyFavouriteRestaurants(std::move(list));
      });
}

void HomeViewModel::applyFavouriteRestaurants(std::optional<std::vector<FavoriteRestaurantModel>> list) {
  inProgress = false;
  favouritesLoading = false;
  // A failed load leaves the earlier favourites and their ids untouched.
  if (!list) return;
  std::vector<std::int64_t> ids;
  for (const auto& favourite : *list)
    if (std::find(ids.begin(), ids.end(), favourite.restaurant.id) == ids.end()) ids.push_back(favourite.restaurant.id);
  // The list is moved from here, so the ids have to be collected before this line.
  arrRestaurantList = std::move(*list);
  arrFavRestaurant = ids;
}

// The direction is fixed when the request is made, from the ids held now; the ids themselves
// change only once the answer is in.
void HomeViewModel::toggleFavouriteRestaurant(std::int64_t restaurantId) {
  sendFavouriteChange(restaurantId, !isFavourite(restaurantId));
}

void HomeViewModel::removeFavouriteRestaurant(std::int64_t restaurantId) { sendFavouriteChange(restaurantId, false); }

void HomeViewModel::sendFavouriteChange(std::int64_t restaurantId, bool wanted) {
  Json parameters{{"nopaginate", "1"},
                  {"customer_id", storedCustomerId()},
                  {"restaurant_id", restaurantId},
                  {"is_favourite", wanted ? 1 : 0}};
  inProgress = true;
  favouriteInFlight = restaurantId;
  auto self = shared_from_this();
  const auto id = restaurantId;
  sendDiscoveryRequest<FavoriteRestaurantModel>(
      parameters, favouriteRestaurantsURL(), HTTPMethod::POST,
      [self, id, wanted](std::string message, std::optional<FavoriteRestaurantModel> record) {
        self->applyFavouriteChange(message, std::move(record), id, wanted);
      });
}

void HomeViewModel::applyFavouriteChange(const std::string& message, std::optional<FavoriteRestaurantModel> record,
                                         std::int64_t restaurantId, bool wanted) {
  inProgress = false;
  favouriteInFlight = std::nullopt;
  // A failed change leaves the ids and the list alone, so there is nothing to roll back.
  if (!record) {
    errorMessage = message.empty() ? std::string("Your favourites could not be changed. Please try again.") : message;
    showError = true;
    return;
  }
  // The answer says what the restaurant is now; without a restaurant in it, what was asked for.
  bool favourite = record->restaurant.id == restaurantId ? record->restaurant.isFavourite == 1 : wanted;
  auto ids = arrFavRestaurant.get();
  // Erasing before appending keeps each id single. With 4, 9, 2 and restaurant 9, a favourite
  // gives 4, 2, 9 and a removal gives 4, 2.
  std::erase(ids, restaurantId);
  if (favourite) ids.push_back(restaurantId);
  arrFavRestaurant = ids;
  // Only a removal edits the list of favourites here; a newly added one appears in it after the
  // next fetchFavouriteRestaurants.
  if (!favourite) {
    auto list = arrRestaurantList.get();
    std::erase_if(list, [restaurantId](const auto& entry) { return entry.restaurant.id == restaurantId; });
    arrRestaurantList = list;
  }
  isFavourites = favourite;
}

// Settles the question locally where it can: a stored basket with lines means true and a
// signed-out diner means false, both without a request. Only a signed-in diner without stored
// lines is looked up on the server.
void HomeViewModel::fetchCart() {
  auto stored = StoredValues::restaurantWithCart();
  if (stored && !stored->arrUserCarts.empty()) {
    isCartAdded = true;
    return;
  }
  if (!signedIn()) {
    isCartAdded = false;
    return;
  }
  Json parameters{{"customer_id", std::to_string(storedCustomerId())}, {"nopaginate", "1"}};
  auto self = shared_from_this();
  sendDiscoveryRequest<std::vector<std::shared_ptr<UserCartModel>>>(
      parameters, cartURL(), HTTPMethod::GET,
      [self](std::string, std::optional<std::vector<std::shared_ptr<UserCartModel>>> lines) {
        self->applyCart(lines.has_value());
      });
}

void HomeViewModel::applyCart(bool answered) {
  isCartAdded = false;
  if (answered) isCartAdded = true;
}

// Both paths reach fetchCart: at once when signed out, otherwise from applyLastOrder once the
// answer is in.
void HomeViewModel::fetchLastOrder() {
  if (!signedIn()) {
    fetchCart();
    return;
  }
  Json parameters{{"per_page", "1"}, {"last_order", "1"}, {"completed", "1"}, {"customer_id", storedCustomerId()}};
  auto self = shared_from_this();
  sendDiscoveryRequest<LastOrderModel>(
      parameters, ordersURL(), HTTPMethod::GET,
      [self](std::string, std::optional<LastOrderModel> record) { self->applyLastOrder(std::move(record)); });
}

void HomeViewModel::applyLastOrder(std::optional<LastOrderModel> record) {
  // Reset first, so a failed or empty answer leaves a default order instead of the previous one.
  // This field does not announce changes, so it is filled before fetchCart sets the published
  // isCartAdded.
  lastOrderDetail = OrderModel();
  if (record && !record->data.empty()) lastOrderDetail = record->data.front();
  fetchCart();
}

}  // namespace yumbora
