/*
 * Loads saved addresses and delivery areas from seed files, reads a diner's live addresses, and
 * decides whether a restaurant delivers to an address. The decision takes two steps:
 * addressPosition turns an address into coordinates, and deliveryStatus compares their distance
 * from the restaurant with its radius. Coordinates and radii may be stored as text or as numbers,
 * so they all pass through one strict reader, and an unreadable value counts as absent.
 */
#include "service/AddressData.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/GreatCircle.h"
#include "service/PostcodeTable.h"
#include "service/RecordIndexes.h"

namespace standin {

namespace {

Json readAddressSeedFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  // A missing file gives a null value, which the callers skip because it is not an array.
  if (!file) return Json();
  std::stringstream text;
  text << file.rdbuf();
  // Parsing is told not to throw; malformed text gives a discarded value, which fails the array
  // test below and is reported with the file's path.
  auto json = Json::parse(text.str(), nullptr, false);
  if (!json.is_array()) throw std::runtime_error("seed file is not a list: " + path.string());
  for (const auto& row : json)
    if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer())
      throw std::runtime_error("seed record without an integer id in " + path.string());
  return json;
}

// A coordinate written as text or as a number; nothing for anything else.
std::optional<double> coordinateOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // Needed because strtod on empty text stops at once on the terminator, which the test below
  // would take for a valid 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "51.5" passes, "51.5N" does not. The finite test drops "nan",
  // "inf" and overflowing values such as "1e999".
  if (*end != '\0' || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Shared by the list and the count so that both mean the same addresses. It holds one placeholder,
// the customer, which must be bound first. The kind is written out here and has to match
// kAddressKind.
std::string liveAddressesOf() {
  return "kind = 'address' AND parent = ? AND " + record_indexes::addressLive() + " = 1";
}

}  // namespace

std::vector<Json> liveAddresses(Store& store, std::int64_t customer) {
  return store.selectRecords("SELECT body FROM records WHERE " + liveAddressesOf() + " ORDER BY id LIMIT ?",
                             {customer, kMostSavedAddresses});
}

std::int64_t liveAddressCount(Store& store, std::int64_t customer) {
  return store.selectNumber("SELECT COUNT(*) FROM records WHERE " + liveAddressesOf(), {customer}).value_or(0);
}

void seedAddressData(Store& store, const std::filesystem::path& folder) {
  auto addresses = readAddressSeedFile(folder / "address.json");
  if (addresses.is_array())
    for (auto row : addresses) {
      // The seed's "customer_id" becomes both the record's parent and its "user_id", the member
      // the address book checks for ownership. A row {"id": 3, "customer_id": 7} is stored as
      // address 3 under diner 7 with status 1 and charge 0.
      std::optional<std::int64_t> owner;
      if (row.contains("customer_id") && row["customer_id"].is_number_integer())
        owner = row["customer_id"].get<std::int64_t>();
      row.erase("customer_id");
      if (owner) row["user_id"] = *owner;
      if (!row.contains("status")) row["status"] = 1;
      if (!row.contains("deliveryCharge")) row["deliveryCharge"] = 0;
      store.putRecord(kAddressKind, row["id"].get<std::int64_t>(), owner, row);
    }
  auto areas = readAddressSeedFile(folder / "delivery_area.json");
  if (areas.is_array())
    for (const auto& row : areas) store.putRecord(kDeliveryAreaKind, row["id"].get<std::int64_t>(), std::nullopt, row);
}

std::optional<std::pair<double, double>> addressPosition(Store& store, const Json& address) {
  auto lat = address.contains("latitude") ? coordinateOf(address["latitude"]) : std::nullopt;
  auto lng = address.contains("longitude") ? coordinateOf(address["longitude"]) : std::nullopt;
  if (lat && lng) {
    const double latitude = lat.value(), longitude = lng.value();
    // Only 0,0 together means no position, so a place on the Greenwich meridian such as 51.5,0 is
    // kept. Values out of range fall through to the postcode.
    if ((latitude != 0 || longitude != 0) && std::abs(latitude) <= 90 && std::abs(longitude) <= 180)
      return std::pair{latitude, longitude};
  }
  auto postcode = PostcodeTable(store).find(address.value("zipcode", ""));
  if (!postcode) return std::nullopt;
  auto tableLat = coordinateOf(postcode->value("latitude", Json()));
  auto tableLng = coordinateOf(postcode->value("longitude", Json()));
  if (!tableLat || !tableLng) return std::nullopt;
  return std::pair{*tableLat, *tableLng};
}

std::optional<std::string> deliveryStatus(Store& store, std::int64_t restaurantId,
                                          std::optional<std::pair<double, double>> position) {
  auto restaurant = store.record("restaurant", restaurantId);
  if (!restaurant) return std::nullopt;
  auto lat = coordinateOf(restaurant->value("sourcelatitude", Json()));
  auto lng = coordinateOf(restaurant->value("sourcelongitude", Json()));
  if (!position || !lat || !lng) return std::string(kDeliveryUnavailable);
  double radius = kDefaultDeliveryMiles;
  // The area is looked up by the restaurant's id, so a seed row's "id" must be that id. Without a
  // row or a readable radius the default stays.
  if (auto area = store.record(kDeliveryAreaKind, restaurantId))
    if (auto miles = coordinateOf(area->value("delivery_radius_miles", Json()))) radius = *miles;
  double miles = greatCircleMiles(position->first, position->second, *lat, *lng);
  // The edge is included: with a radius of 3.0, exactly 3.0 miles is still delivered.
  return std::string(miles <= radius ? kDeliveryAvailable : kDeliveryUnavailable);
}

}  // namespace standin
