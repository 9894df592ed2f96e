/*
 * Answers the nearby read by joining ready-made JSON text instead of serialising records for each
 * request. answer takes a shared snapshot from current, which calls build again only when a stored
 * list or the base URL has changed, then filters, sorts and splices in the values of the request.
 * A snapshot is const once published and held by shared_ptr, so a request can go on using the old
 * one while another replaces it; the mutex guards just the pointer.
 */
#include "service/NearbyListing.h"

#include <algorithm>
#include <cmath>

#include "service/Endpoints.h"
#include "service/Geography.h"

namespace standin {

namespace {

// The cuisine ids a restaurant lists ("3,12" or "3, 12"); pieces that are not whole numbers are skipped.
std::vector<std::int64_t> listedCuisines(const Json& restaurant) {
  std::vector<std::int64_t> ids;
  auto listed = restaurant.find("restaurant_cuisine");
  if (listed == restaurant.end() || !listed->is_string()) return ids;
  std::string_view text = listed->get_ref<const std::string&>();
  while (!text.empty()) {
    auto comma = text.find(',');
    // Without a comma the count is npos, so the piece is all the text that is left.
    auto piece = text.substr(0, comma);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (auto id = parseId(piece)) ids.push_back(*id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::optional<double> coordinate(const Json& restaurant, const char* key) {
  auto found = restaurant.find(key);
  if (found == restaurant.end() || !found->is_string()) return std::nullopt;
  return parseCoordinate(&found->get_ref<const std::string&>());
}

std::string listText(const std::vector<Json>& records, const std::string& baseUrl) {
  Json list = Json::array();
  for (const auto& record : records) list.push_back(record);
  resolveMediaLinks(list, baseUrl);
  return list.dump();
}

constexpr const char* kDistance = "distance";
constexpr const char* kFavourite = "is_favourite";

}  // namespace

std::shared_ptr<const NearbyListing::Built> NearbyListing::build(std::shared_ptr<const std::vector<Json>> restaurants,
                                                                 std::shared_ptr<const std::vector<Json>> cuisines,
                                                                 std::shared_ptr<const std::vector<Json>> banners,
                                                                 const std::string& baseUrl) {
  auto built = std::make_shared<Built>();
  built->baseUrl = baseUrl;
  built->cuisines = listText(*cuisines, baseUrl);
  built->banners = listText(*banners, baseUrl);
  for (const auto& record : *restaurants) {
    if (!record.is_object()) continue;
    auto lat = coordinate(record, "sourcelatitude");
    auto lng = coordinate(record, "sourcelongitude");
    if (!lat || !lng) continue;
    Restaurant restaurant;
    auto id = record.find("id");
    // A record without a whole-number id is listed all the same, with 0 to match against the
    // favourites.
    restaurant.id = id != record.end() && id->is_number_integer() ? id->get<std::int64_t>() : 0;
    restaurant.latitude = *lat;
    restaurant.longitude = *lng;
    restaurant.cuisines = listedCuisines(record);
    // Written as a whole dump writes it, the two members of each request left empty: they keep their places
    // when the record has them, else come last, "distance" first.
    Json resolved = record;
    resolveMediaLinks(resolved, baseUrl);
    // Adds the member if it is missing, so the loop below meets both keys and both offsets get
    // set.
    resolved[kDistance] = nullptr;
    resolved[kFavourite] = nullptr;
    std::string& text = restaurant.text;
    text = "{";
    for (const auto& [key, value] : resolved.items()) {
      if (text.size() > 1) text += ',';
      text += Json(key).dump();
      text += ':';
      // No value is written for these two: the offset is the length just after the colon, where
      // the value goes in later.
      if (key == kDistance)
        restaurant.distanceAt = text.size();
      else if (key == kFavourite)
        restaurant.favouriteAt = text.size();
      else
        text += value.dump();
    }
    text += '}';
    built->restaurants.push_back(std::move(restaurant));
  }
  // Keeping the records alive is what makes the pointer comparison in madeFrom work: their
  // addresses cannot be reused by newer lists while this snapshot exists.
  built->restaurantRecords = std::move(restaurants);
  built->cuisineRecords = std::move(cuisines);
  built->bannerRecords = std::move(banners);
  return built;
}

std::shared_ptr<const NearbyListing::Built> NearbyListing::current(Store& store, const std::string& baseUrl) {
  auto restaurants = store.sharedRecords("restaurant");
  auto cuisines = store.sharedRecords("cuisine");
  auto banners = store.sharedRecords("banner");
  {
    std::lock_guard lock(mutex_);
    if (built_ && built_->madeFrom(restaurants, cuisines, banners, baseUrl)) return built_;
  }
  // Written outside the lock: two requests that find it stale at once may both write it, which costs no more
  // than each writing its own answer.
  auto built = build(std::move(restaurants), std::move(cuisines), std::move(banners), baseUrl);
  // Whichever build finishes last stays; if it is the older one, the next call finds it stale and
  // builds again.
  std::lock_guard lock(mutex_);
  built_ = built;
  return built;
}

std::string NearbyListing::answer(Store& store, const std::string& baseUrl, const Request& request) {
  auto built = current(store, baseUrl);
  std::vector<std::pair<double, const Restaurant*>> found;
  for (const auto& restaurant : built->restaurants) {
    // Zero skips the cuisine test; otherwise a restaurant that lists no readable cuisine id is
    // left out.
    if (request.cuisine != 0 &&
        std::find(restaurant.cuisines.begin(), restaurant.cuisines.end(), request.cuisine) == restaurant.cuisines.end())
      continue;
    double miles = greatCircleMiles(request.latitude, request.longitude, restaurant.latitude, restaurant.longitude);
    if (miles > request.withinMiles) continue;
    // The pointer stays valid because built holds the snapshot until the answer is written.
    found.emplace_back(miles, &restaurant);
  }
  // Sorting uses the unrounded miles, so 1.231 comes before 1.234 though both are sent as 1.23.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto& favourites = request.favourites ? *request.favourites : std::vector<std::int64_t>{};
  // An estimate to save reallocations; a low one costs a regrowth, not a wrong answer.
  std::size_t size = built->cuisines.size() + built->banners.size() + 128 + favourites.size() * 12;
  for (const auto& [miles, restaurant] : found) size += restaurant->text.size() + 32;
  std::string out;
  out.reserve(size);
  out += R"({"id":0,"cuisines":)";
  out += built->cuisines;
  out += R"(,"restaurants":[)";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const auto& [miles, restaurant] = found[i];
    if (i > 0) out += ',';
    std::string distance = Json(std::round(miles * 100) / 100).dump();
    bool favourite = std::find(favourites.begin(), favourites.end(), restaurant->id) != favourites.end();
    std::string_view text = restaurant->text;
    // The values go in at the lower offset first, so both offsets can refer to the untouched text.
    // With {"id":7,"distance":,"is_favourite":} they are 19 and 35: characters 0 to 18, the
    // distance, characters 19 to 34, the flag, then the closing brace.
    std::size_t first = std::min(restaurant->distanceAt, restaurant->favouriteAt);
    std::size_t second = std::max(restaurant->distanceAt, restaurant->favouriteAt);
    bool distanceFirst = restaurant->distanceAt < restaurant->favouriteAt;
    std::string_view favouriteText = favourite ? "1" : "0";
    out += text.substr(0, first);
    out += distanceFirst ? std::string_view(distance) : favouriteText;
    out += text.substr(first, second - first);
    out += distanceFirst ? favouriteText : std::string_view(distance);
    out += text.substr(second);
  }
  out += R"(],"favoriteRestaurants":[)";
  for (std::size_t i = 0; i < favourites.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(favourites[i]);
  }
  out += R"(],"banner_lists":)";
  out += built->banners;
  out += '}';
  return out;
}

}  // namespace standin
