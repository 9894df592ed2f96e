#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AddressRecords.h"
#include "network/APIManager.h"

namespace yumbora {

using PostcodeCompletion = APIManager::Completion<std::shared_ptr<PostCodeModel>>;
using AddressListCompletion = APIManager::Completion<std::vector<std::shared_ptr<AddressModel>>>;

// Every space (U+0020) removed.
std::string withoutSpaces(std::string_view text);
// The form postcodes are compared in on the device: without spaces, letters in lower case.
std::string postcodeComparisonForm(std::string_view postcode);
// The shortest decimal text that reads back as the same number ("51.5074", "-0.1278", "0.0" for zero).
std::string shortestDecimalText(double value);
// A position held as text, read as a number; 0 for a text that is not one.
double coordinateNumber(const std::string& text);

// GET "postcodes/find/" under the public API path, followed by the postcode without its spaces as one
// percent-encoded path segment; the answer decoded whole as one PostCodeModel.
std::string postcodeLookupURL(std::string_view typed);
void sendPostcodeLookup(std::string_view typed, PostcodeCompletion completion);

// GET "address-book/" with "nopaginate" "1", "customer_id" (the stored one, 0 when none), "status" "1" and,
// when given, "restaurant_id"; the answer decoded whole as a list of AddressModel.
void sendAddressBookRequest(std::optional<std::int64_t> restaurantId, AddressListCompletion completion);

// "address" + ", " + "zipcode" of the stored "current_address", only the zipcode when it has no address text,
// empty when none is stored.
std::string currentAddressLine();

}  // namespace yumbora
