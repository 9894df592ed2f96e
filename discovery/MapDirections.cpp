/*
 * Turns the coordinate texts of restaurants and addresses into numbers and builds the maps link
 * that leads from the diner to a restaurant. Texts pass through one parser first, and a place that
 * fails a check travels on as an empty optional, so callers test for presence instead of for
 * special numbers. The link builder then encodes both ends before joining them.
 */
#include "discovery/MapDirections.h"

#include <cctype>
#include <cmath>

#include "network/StoredValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

std::optional<double> coordinateText(const std::string& text) {
  auto value = platform::foundation::parseDouble(platform::foundation::text::trimmingWhitespaceAndNewlines(text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<platform::maps::Coordinate> addressCoordinate(const std::shared_ptr<AddressModel>& address) {
  if (!address) return std::nullopt;
  auto lat = coordinateText(address->latitude);
  auto lng = coordinateText(address->longitude);
  // Exactly 0,0 counts as no position. A single zero is kept, so 51.5,0 is still a place.
  if (!lat || !lng || (*lat == 0 && *lng == 0)) return std::nullopt;
  return platform::maps::Coordinate{*lat, *lng};
}

std::string pair(const platform::maps::Coordinate& c) {
  return platform::foundation::doubleText(c.latitude, platform::foundation::WholeNumberStyle::PointZero) + "," +
         platform::foundation::doubleText(c.longitude, platform::foundation::WholeNumberStyle::PointZero);
}

}  // namespace

std::optional<platform::maps::Coordinate> restaurantCoordinate(const RestaurantDetailModel& restaurant) {
  auto lat = coordinateText(restaurant.latitude);
  auto lng = coordinateText(restaurant.longlitude);
  if (!lat || !lng || std::abs(*lat) > 90 || std::abs(*lng) > 180) return std::nullopt;
  return platform::maps::Coordinate{*lat, *lng};
}

std::string queryComponent(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // The cast above keeps isalnum defined for bytes over 127, and the ASCII test sends those
    // bytes to the encoding branch whatever the locale.
    if (std::isalnum(u) && u < 0x80) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~' || c == ',') {
      out += c;
    } else {
      // The high half of the byte gives the first digit, the low half the second: a space, 0x20,
      // becomes %20 and "&", 0x26, becomes %26.
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 0xF];
    }
  }
  return out;
}

std::string directionsAddress(const std::string& mapsSite, const std::optional<platform::maps::Coordinate>& diner,
                              const RestaurantDetailModel& restaurant) {
  std::string destination = platform::foundation::text::trimmingWhitespaceAndNewlines(restaurant.address);
  if (destination.empty())
    if (auto position = restaurantCoordinate(restaurant)) destination = pair(*position);
  std::string address = "http://" + mapsSite + "/?";
  if (diner) address += "saddr=" + queryComponent(pair(*diner)) + "&";
  return address + "daddr=" + queryComponent(destination);
}

std::optional<platform::maps::Coordinate> dinerCoordinate() {
  // A current address that exists but has no usable position also falls through to the selected
  // one.
  if (auto current = addressCoordinate(StoredValues::currentAddress())) return current;
  return addressCoordinate(StoredValues::selectedAddress());
}

}  // namespace yumbora
