/*
 * Builds the requests for postcodes and saved addresses, and converts the texts they carry:
 * postcodes without spaces, and coordinates to and from decimal text. The send functions pass the
 * completion straight to `APIManager`, so a caller that touches screen state moves to the main
 * queue itself. The customer id and the current address are read from `StoredValues` at each call.
 */
#include "addresses/AddressRequests.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Url.h"

namespace yumbora {

using platform::foundation::Json;

std::string withoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string postcodeComparisonForm(std::string_view postcode) {
  // "SW1A 1AA" and "sw1a1aa" both end as "sw1a1aa". Only the letters A to Z are folded, so the
  // result does not depend on the locale.
  std::string out = withoutSpaces(postcode);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string shortestDecimalText(double value) {
  // Without this, infinities and NaN would be written as words rather than numbers.
  if (!std::isfinite(value)) return "0.0";
  char buffer[64];
  // The shortest form of a double fits well within 64 characters, so the conversion cannot run out
  // of room.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Whole numbers come out bare, so 51 becomes "51.0"; 51.5 already has a point and stays as it
  // is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

double coordinateNumber(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "51.5x" stops at the x and gives 0, not 51.5. Values too
  // large for a double also give 0.
  if (*end != '\0' || !std::isfinite(value)) return 0;
  return value;
}

std::string postcodeLookupURL(std::string_view typed) {
  return AppConstants::publicApiBase() + "postcodes/find/" +
         platform::foundation::percentEncodePathSegment(withoutSpaces(typed));
}

void sendPostcodeLookup(std::string_view typed, PostcodeCompletion completion) {
  APIManager().requestBuilder<std::shared_ptr<PostCodeModel>>(Json::object(), std::nullopt, {},
                                                              postcodeLookupURL(typed), HTTPMethod::GET,
                                                              BodyType::formURLEncoded, false, std::move(completion));
}

void sendAddressBookRequest(std::optional<std::int64_t> restaurantId, AddressListCompletion completion) {
  Json parameters{{"nopaginate", "1"}, {"customer_id", StoredValues::customerId().value_or(0)}};
  // Without a restaurant the key is left out entirely, which differs from sending 0.
  if (restaurantId) parameters["restaurant_id"] = *restaurantId;
  parameters["status"] = "1";
  APIManager().requestBuilder<std::vector<std::shared_ptr<AddressModel>>>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "address-book/", HTTPMethod::GET,
      BodyType::formURLEncoded, false, std::move(completion));
}

std::string currentAddressLine() {
  auto current = StoredValues::currentAddress();
  if (!current) return {};
  if (current->address.empty()) return current->zipcode;
  return current->address + ", " + current->zipcode;
}

}  // namespace yumbora
