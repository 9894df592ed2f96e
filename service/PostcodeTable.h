#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/Store.h"

namespace standin {

// The demo town's postcodes (records of kind "postcode": "post_code", "street", "post_town", "latitude",
// "longitude"), looked up the way the app sends them.
class PostcodeTable {
public:
  explicit PostcodeTable(Store& store) : store_(store) {}

  // Spaces removed, letters in upper case.
  static std::string normalised(std::string_view text);
  // The shape of a UK postcode ("YB1 2AB", "SW1A1AA"), spaces anywhere.
  static bool isWellFormed(std::string_view text);

  std::optional<Json> find(std::string_view text);
  // The postcode nearest to a position, when one lies within `withinMiles`.
  std::optional<Json> nearest(double latitude, double longitude, double withinMiles);

private:
  Store& store_;
};

}  // namespace standin
