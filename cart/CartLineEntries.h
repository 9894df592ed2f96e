#pragma once

#include <cstdint>
#include <string>

#include "models/BasketRecords.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// One basket line as the service reads it in "carts": "menu_id", "restaurant_id" (the basket's
// restaurant), "subaddons_name" (the add-ons text, its "Free" price markers as "£0.00"), "menu_name",
// "quantity", "total_price" and "menu_price" ("%.2f") and an empty "menu_description".
platform::foundation::Json cartLineEntry(const UserCartModel& line, std::int64_t restaurantId, std::int64_t quantity);

// The add-ons text with each "Free" that stands as a word of its own written "£0.00".
std::string addOnsTextForService(const std::string& addOns);

// The list as compact JSON with every character but letters (of any script, with their marks)
// percent-encoded byte by byte; the empty text when it cannot be written.
std::string percentEncodedCartsText(const platform::foundation::Json& list);

}  // namespace yumbora
