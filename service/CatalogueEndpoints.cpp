/*
 * Answers the public reads of the catalogue: nearby restaurants, one restaurant, its offers, its
 * menu by category, one dish and reviews. Each handler reads its parameters from the Call, loads
 * records from the store, removes or adds members on its own copy and returns that as the answer;
 * the nearby list instead comes as ready text from NearbyListing. One Catalogue object serves all
 * the routes, and signing in only adds to an answer, such as favourites and vouchers.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "service/Endpoints.h"
#include "service/Favourites.h"
#include "service/Geography.h"
#include "service/NearbyListing.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

constexpr double kNearbyMiles = 10.0;

// Drops spaces and raises letters, so "ab1 2cd" and "AB12CD" compare equal. The cast to unsigned
// char is needed because toupper() is undefined for negative values.
std::string normalisedPostcode(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class Catalogue {
public:
  // Only a reference is kept, so the context must outlive the routes that share this object.
  explicit Catalogue(ServiceContext& context) : context_(context) {}

  Answer nearby(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto position = positionOf(call);
    if (!position) return Answer::failure(422, "Please choose a delivery address with a postcode we know.");
    auto favourites = favouriteIds(call);
    const auto* cuisineText = call.param("cuisine_id");
    // A missing or empty cuisine becomes 0, while text that parseId() rejects leaves no value and
    // is refused below.
    auto cuisine = cuisineText && !cuisineText->empty() ? parseId(*cuisineText) : std::optional<std::int64_t>(0);
    if (!cuisine) return Answer::failure(422, "The cuisine_id must be a whole number.");
    // The request points at the local `favourites`, so it must not be used after this method
    // returns.
    NearbyListing::Request request{.latitude = position->first,
                                   .longitude = position->second,
                                   .cuisine = *cuisine,
                                   .withinMiles = kNearbyMiles,
                                   .favourites = &favourites};
    return Answer::okText(listing_.answer(context_.store, call.baseUrl, request));
  }

  Answer restaurant(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto id = parseId(call.pathValues.at(0));
    auto record = id ? context_.store.record("restaurant", *id) : std::nullopt;
    if (!record) return Answer::failure(404, "We could not find that restaurant.");
    // A caller who is not signed in has no favourites, so the restaurant is still given the
    // member, as 0.
    markFavourite(*record, favouriteIds(call));
    return Answer::ok(*record);
  }

  Answer offers(Call& call) {
    auto id = restaurantParam(call);
    auto record = id ? context_.store.record("offer_all", *id) : std::nullopt;
    // A restaurant of the town without offers of its own has every list empty.
    if (!record && id && context_.store.record("restaurant", *id)) record = noOffers();
    if (!record) return Answer::failure(404, "We could not find that restaurant.");
    // The record is looked up by the restaurant's id, which is not part of the answer. The lists
    // of noOffers() have no "id", and erasing a missing key does nothing.
    record->erase("id");
    // The list is set for everyone and stays empty when nobody is signed in, so the answer has the
    // same members either way.
    Json mine = Json::array();
    if (call.caller)
      for (auto& voucher : context_.store.recordsOf("voucher", *call.caller)) {
        voucher.erase("customer_id");
        mine.push_back(std::move(voucher));
      }
    (*record)["user_vouchers"] = std::move(mine);
    return Answer::ok(*record);
  }

  // Goes down two levels: the restaurant's categories, then the dishes stored under each
  // category's id. A category whose dishes are all deleted stays in the answer with an empty
  // "menu".
  Answer categories(Call& call) {
    auto id = restaurantParam(call);
    if (!id || !context_.store.record("restaurant", *id))
      return Answer::failure(404, "We could not find that restaurant.");
    Json answer = Json::array();
    for (auto& category : context_.store.recordsOf("category", *id)) {
      Json items = Json::array();
      // A dish without "delete_status" counts as present. The status is compared as text, so "1"
      // is the one value that hides a dish.
      for (auto& item : context_.store.recordsOf("menu", category["id"].get<std::int64_t>()))
        if (item.value("delete_status", "0") != "1") items.push_back(std::move(item));
      category.erase("restaurant_id");
      category["menu"] = std::move(items);
      answer.push_back(std::move(category));
    }
    return Answer::ok(answer);
  }

  Answer menuItem(Call& call) {
    auto id = parseId(call.pathValues.at(0));
    auto item = id ? context_.store.record("menu", *id) : std::nullopt;
    // Follows the same rule as categories(), so a deleted dish cannot be fetched by its id either.
    if (!item || item->value("delete_status", "0") == "1") return Answer::failure(404, "We could not find that dish.");
    return Answer::ok(*item);
  }

  // The restaurant itself is not looked up: an id without reviews gives an empty list, not a 404.
  Answer reviews(Call& call) {
    auto id = restaurantParam(call);
    if (!id) return Answer::failure(422, "The restaurant_id is required.");
    const auto* status = call.param("status");
    Json answer = Json::array();
    for (auto& review : context_.store.recordsOf("review", *id)) {
      // The filter has to run before "status" is erased below. It compares text, so "1" matches a
      // stored 1 but "01" does not, and a review without a status counts as 0.
      if (status && !status->empty() && std::to_string(review.value("status", 0)) != *status) continue;
      review.erase("restaurant_id");
      review.erase("status");
      // A public list names nobody's account or order.
      review.erase("customer_id");
      review.erase("order_id");
      // Erasing by key throws on a value that is not an object, hence the test first.
      if (auto user = review.find("user"); user != review.end() && user->is_object()) user->erase("id");
      answer.push_back(std::move(review));
    }
    return Answer::ok(answer);
  }

private:
  // "user_vouchers" is left out here because offers() sets it on every answer.
  static Json noOffers() {
    Json none = Json::object();
    for (const char* list : {"day_offers", "day_price_offers", "day_product_offers", "multiple_price_offers", "offers",
                             "price_offers", "product_offers", "restaurant_vouchers"})
      none[list] = Json::array();
    return none;
  }

  // Gives nothing both for a missing id and for one that cannot be parsed, so callers answer the
  // two alike.
  static std::optional<std::int64_t> restaurantParam(const Call& call) {
    const auto* text = call.param("restaurant_id");
    return text ? parseId(*text) : std::nullopt;
  }

  // Coordinates win over the postcode, which is read only when they are missing, unreadable or
  // both zero.
  std::optional<std::pair<double, double>> positionOf(const Call& call) {
    auto lat = parseCoordinate(call.param("latitude"));
    auto lng = parseCoordinate(call.param("longitude"));
    // Only the pair 0, 0 counts as no position: 51.5, 0 is a real place on the prime meridian and
    // is accepted.
    if (lat && lng && (*lat != 0 || *lng != 0)) return std::pair{*lat, *lng};
    const auto* postcode = call.param("postcode");
    if (!postcode) return std::nullopt;
    // Held by name: a range over the dereferenced temporary would outlive it, and another request may replace
    // the cached list meanwhile.
    const auto postcodes = context_.store.sharedRecords("postcode");
    for (const auto& known : *postcodes)
      if (normalisedPostcode(known.value("post_code", "")) == normalisedPostcode(*postcode) && !postcode->empty())
        return std::pair{known.value("latitude", 0.0), known.value("longitude", 0.0)};
    return std::nullopt;
  }

  std::vector<std::int64_t> favouriteIds(const Call& call) {
    if (!call.caller) return {};
    return favouriteRestaurantIds(context_.store, *call.caller);
  }

  static void markFavourite(Json& restaurant, const std::vector<std::int64_t>& favourites) {
    auto id = restaurant.value("id", std::int64_t{0});
    restaurant["is_favourite"] = std::find(favourites.begin(), favourites.end(), id) != favourites.end() ? 1 : 0;
  }

  ServiceContext& context_;
  // Kept as a member, so one listing serves every nearby request.
  NearbyListing listing_;
};

}  // namespace

void registerCatalogueEndpoints(Router& router, ServiceContext& context) {
  auto catalogue = std::make_shared<Catalogue>(context);
  // Each handler holds its own shared pointer, which keeps the Catalogue alive for as long as any
  // route does.
  auto bind = [catalogue](Answer (Catalogue::*member)(Call&)) {
    return [catalogue, member](Call& call) { return ((*catalogue).*member)(call); };
  };
  // "customer_id" is checked against the caller.
  const std::vector<std::string> nearby{"customer_id", "latitude", "longitude", "postcode", "cuisine_id"};
  router.addCacheable("POST", api("restaurants/nearby"), Access::Anyone, bind(&Catalogue::nearby), nearby);
  router.addCacheable("GET", api("restaurants/nearby"), Access::Anyone, bind(&Catalogue::nearby), nearby);
  // This path also fits the pattern "restaurants/{}" and is registered ahead of it, as
  // "restaurants/nearby" is.
  router.addCacheable("GET", api("restaurants/offer-all"), Access::Anyone, bind(&Catalogue::offers), {"restaurant_id"});
  router.addCacheable("GET", api("restaurants/{}"), Access::Anyone, bind(&Catalogue::restaurant), {"customer_id"});
  router.addCacheable("GET", api("categories"), Access::Anyone, bind(&Catalogue::categories), {"restaurant_id"});
  router.addCacheable("GET", api("menu/{}"), Access::Anyone, bind(&Catalogue::menuItem), {});
  router.addCacheable("GET", api("reviews"), Access::Anyone, bind(&Catalogue::reviews), {"restaurant_id", "status"});
}

}  // namespace standin
