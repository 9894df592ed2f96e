/*
 * Keeps each customer's favourite restaurants as one list of ids in the store's settings and
 * serves it through a GET and a POST endpoint. Both endpoints check the named customer first, then
 * combine the stored ids with restaurant records through favouriteEntry(). A change reads the
 * whole list, edits it and writes it back, so two changes for the same customer must not overlap.
 */
#include "service/Favourites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "service/Endpoints.h"
#include "service/Geography.h"
#include "service/OrderLookups.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

std::string favouritesKey(std::int64_t customer) { return "favourites:" + std::to_string(customer); }

// How many of the customer's orders came from the restaurant, counted in the data's index.
std::int64_t ordersFrom(Store& store, std::int64_t customer, std::int64_t restaurant) {
  return order_lookups::count(store, customer, {.restaurant = restaurant});
}

Json favouriteEntry(Store& store, const Call& call, Json restaurant, std::int64_t customer) {
  // Taken out before the record is moved into the answer below, because the order count needs it
  // too.
  auto id = restaurant.value("id", std::int64_t{0});
  restaurant["is_favourite"] = 1;
  auto lat = parseCoordinate(call.param("latitude"));
  auto lng = parseCoordinate(call.param("longitude"));
  // The record must hold both source coordinates as text: get_ref throws for a member of another
  // type, a missing one included.
  auto ownLat = parseCoordinate(&restaurant["sourcelatitude"].get_ref<const std::string&>());
  auto ownLng = parseCoordinate(&restaurant["sourcelongitude"].get_ref<const std::string&>());
  // The distance is set only when all four coordinates could be read. Rounding goes through
  // hundredths: 1.2345 miles becomes 123.45, then 123, then 1.23.
  if (lat && lng && ownLat && ownLng)
    restaurant["distance"] = std::round(greatCircleMiles(*lat, *lng, *ownLat, *ownLng) * 100) / 100;
  return Json{{"id", id}, {"restaurant", std::move(restaurant)}, {"order_count", ordersFrom(store, customer, id)}};
}

}  // namespace

std::vector<std::int64_t> favouriteRestaurantIds(Store& store, std::int64_t customer) {
  std::vector<std::int64_t> ids;
  auto stored = store.setting(favouritesKey(customer));
  // A customer with no stored list simply has no favourites. Elements that are not whole numbers
  // are skipped, and so disappear at the next change.
  if (!stored || !stored->is_array()) return ids;
  for (const auto& id : *stored)
    if (id.is_number_integer()) ids.push_back(id.get<std::int64_t>());
  return ids;
}

void setFavouriteRestaurant(Store& store, std::int64_t customer, std::int64_t restaurant, bool favourite) {
  auto ids = favouriteRestaurantIds(store, customer);
  auto found = std::find(ids.begin(), ids.end(), restaurant);
  // True when the wanted state is already there, so nothing is written and no id enters the list
  // twice. Past this line, found points at an element whenever a favourite is to be removed.
  if (favourite == (found != ids.end())) return;
  if (favourite)
    ids.push_back(restaurant);
  else
    ids.erase(found);
  store.putSetting(favouritesKey(customer), Json(ids));
}

// The handlers hold the context by reference, so it must outlive the router.
void registerFavouriteEndpoints(Router& router, ServiceContext& context) {
  // The caller's favourites, each with its restaurant (and its distance from the place the caller names).
  router.add("GET", api("favourite-restaurants"), Access::Customer, [&context](Call& call) {
    // A request that names no customer is not refused here, so the caller read below has to be
    // ensured by the route's access level.
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    Json answer = Json::array();
    for (auto id : favouriteRestaurantIds(context.store, *call.caller))
      if (auto restaurant = context.store.record("restaurant", id))
        answer.push_back(favouriteEntry(context.store, call, std::move(*restaurant), *call.caller));
    return Answer::ok(answer);
  });
  // Sets ("is_favourite" 1) or unsets (0) one favourite of the caller.
  router.add("POST", api("favourite-restaurants"), Access::Customer, [&context](Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    const auto* restaurantText = call.param("restaurant_id");
    const auto* flag = call.param("is_favourite");
    auto restaurantId = restaurantText ? parseId(*restaurantText) : std::nullopt;
    if (!restaurantId || !flag || (*flag != "0" && *flag != "1"))
      return Answer::failure(422, "A favourite needs a \"restaurant_id\" and \"is_favourite\" of 0 or 1.");
    // Looked up before the change, so the id of an unknown restaurant never gets into the list.
    auto restaurant = context.store.record("restaurant", *restaurantId);
    if (!restaurant) return Answer::failure(404, "We could not find that restaurant.");
    bool favourite = *flag == "1";
    setFavouriteRestaurant(context.store, *call.caller, *restaurantId, favourite);
    Json answer = favouriteEntry(context.store, call, std::move(*restaurant), *call.caller);
    // favouriteEntry() marks each restaurant as a favourite, so the flag is set again here for one
    // just removed.
    answer["restaurant"]["is_favourite"] = favourite ? 1 : 0;
    answer["message"] = favourite ? "Added to your favourites." : "Removed from your favourites.";
    return Answer::ok(answer);
  });
}

}  // namespace standin
