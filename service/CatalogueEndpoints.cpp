#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "service/Endpoints.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

constexpr double kNearbyMiles = 10.0;

std::optional<double> parseNumber(const std::string* text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

double milesBetween(double lat1, double lng1, double lat2, double lng2) {
  constexpr double radians = std::numbers::pi / 180.0;
  constexpr double earthMiles = 3958.8;
  double dLat = (lat2 - lat1) * radians;
  double dLng = (lng2 - lng1) * radians;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * radians) * std::cos(lat2 * radians) * std::sin(dLng / 2) * std::sin(dLng / 2);
  return 2 * earthMiles * std::asin(std::min(1.0, std::sqrt(a)));
}

std::string normalisedPostcode(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class Catalogue {
public:
  explicit Catalogue(ServiceContext& context) : context_(context) {}

  Answer nearby(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto position = positionOf(call);
    if (!position) return Answer::failure(422, "Please choose a delivery address with a postcode we know.");
    auto favourites = favouriteIds(call);
    std::vector<std::pair<double, Json>> found;
    for (auto& restaurant : context_.store.records("restaurant")) {
      auto lat = parseNumber(&restaurant["sourcelatitude"].get_ref<const std::string&>());
      auto lng = parseNumber(&restaurant["sourcelongitude"].get_ref<const std::string&>());
      if (!lat || !lng) continue;
      double miles = milesBetween(position->first, position->second, *lat, *lng);
      if (miles > kNearbyMiles) continue;
      restaurant["distance"] = std::round(miles * 100) / 100;
      markFavourite(restaurant, favourites);
      found.emplace_back(miles, std::move(restaurant));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json restaurants = Json::array();
    for (auto& [miles, restaurant] : found) restaurants.push_back(std::move(restaurant));
    Json favouriteList = Json::array();
    for (auto id : favourites) favouriteList.push_back(id);
    return Answer::ok(Json{{"id", 0},
                           {"cuisines", list("cuisine")},
                           {"restaurants", std::move(restaurants)},
                           {"favoriteRestaurants", std::move(favouriteList)},
                           {"banner_lists", list("banner")}});
  }

  Answer restaurant(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto id = parseId(call.pathValues.at(0));
    auto record = id ? context_.store.record("restaurant", *id) : std::nullopt;
    if (!record) return Answer::failure(404, "We could not find that restaurant.");
    markFavourite(*record, favouriteIds(call));
    return Answer::ok(*record);
  }

  Answer offers(Call& call) {
    auto id = restaurantParam(call);
    auto record = id ? context_.store.record("offer_all", *id) : std::nullopt;
    if (!record) return Answer::failure(404, "We could not find that restaurant.");
    record->erase("id");
    Json mine = Json::array();
    if (call.caller)
      for (auto& voucher : context_.store.recordsOf("voucher", *call.caller)) {
        voucher.erase("customer_id");
        mine.push_back(std::move(voucher));
      }
    (*record)["user_vouchers"] = std::move(mine);
    return Answer::ok(*record);
  }

  Answer categories(Call& call) {
    auto id = restaurantParam(call);
    if (!id || !context_.store.record("restaurant", *id))
      return Answer::failure(404, "We could not find that restaurant.");
    Json answer = Json::array();
    for (auto& category : context_.store.recordsOf("category", *id)) {
      Json items = Json::array();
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
    if (!item || item->value("delete_status", "0") == "1") return Answer::failure(404, "We could not find that dish.");
    return Answer::ok(*item);
  }

  Answer reviews(Call& call) {
    auto id = restaurantParam(call);
    if (!id) return Answer::failure(422, "The restaurant_id is required.");
    const auto* status = call.param("status");
    Json answer = Json::array();
    for (auto& review : context_.store.recordsOf("review", *id)) {
      if (status && !status->empty() && std::to_string(review.value("status", 0)) != *status) continue;
      review.erase("restaurant_id");
      review.erase("status");
      answer.push_back(std::move(review));
    }
    return Answer::ok(answer);
  }

private:
  static std::optional<std::int64_t> restaurantParam(const Call& call) {
    const auto* text = call.param("restaurant_id");
    return text ? parseId(*text) : std::nullopt;
  }

  std::optional<std::pair<double, double>> positionOf(const Call& call) {
    auto lat = parseNumber(call.param("latitude"));
    auto lng = parseNumber(call.param("longitude"));
    if (lat && lng && (*lat != 0 || *lng != 0)) return std::pair{*lat, *lng};
    const auto* postcode = call.param("postcode");
    if (!postcode) return std::nullopt;
    for (const auto& known : context_.store.records("postcode"))
      if (normalisedPostcode(known.value("post_code", "")) == normalisedPostcode(*postcode) && !postcode->empty())
        return std::pair{known.value("latitude", 0.0), known.value("longitude", 0.0)};
    return std::nullopt;
  }

  std::vector<std::int64_t> favouriteIds(const Call& call) {
    std::vector<std::int64_t> ids;
    if (!call.caller) return ids;
    for (const auto& favourite : context_.store.recordsOf("favourite", *call.caller))
      ids.push_back(favourite.value("restaurant_id", std::int64_t{0}));
    return ids;
  }

  static void markFavourite(Json& restaurant, const std::vector<std::int64_t>& favourites) {
    auto id = restaurant.value("id", std::int64_t{0});
    restaurant["is_favourite"] = std::find(favourites.begin(), favourites.end(), id) != favourites.end() ? 1 : 0;
  }

  Json list(std::string_view kind) {
    Json out = Json::array();
    for (auto& row : context_.store.records(kind)) out.push_back(std::move(row));
    return out;
  }

  ServiceContext& context_;
};

}  // namespace

void registerCatalogueEndpoints(Router& router, ServiceContext& context) {
  auto catalogue = std::make_shared<Catalogue>(context);
  auto bind = [catalogue](Answer (Catalogue::*member)(Call&)) {
    return [catalogue, member](Call& call) { return ((*catalogue).*member)(call); };
  };
  router.add("POST", api("restaurants/nearby"), Access::Anyone, bind(&Catalogue::nearby));
  router.add("GET", api("restaurants/nearby"), Access::Anyone, bind(&Catalogue::nearby));
  router.add("GET", api("restaurants/offer-all"), Access::Anyone, bind(&Catalogue::offers));
  router.add("GET", api("restaurants/{}"), Access::Anyone, bind(&Catalogue::restaurant));
  router.add("GET", api("categories"), Access::Anyone, bind(&Catalogue::categories));
  router.add("GET", api("menu/{}"), Access::Anyone, bind(&Catalogue::menuItem));
  router.add("GET", api("reviews"), Access::Anyone, bind(&Catalogue::reviews));
}

}  // namespace standin
