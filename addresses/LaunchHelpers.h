#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/BasketRecords.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// Loads the service's dietary options and keeps them under "dietary"; a failed request keeps what is stored.
void fetchDietaries();

// Brings back the basket a signed-in diner left on the service, at most once per signed-in period
// (`isServerCartFetched`) and only when the device holds none: its lines go under "previous_cart", the first
// line's restaurant under "cart_restaurant", and both into the live basket engine. The completion
// runs on the main thread once both are stored; not at all when nothing is restored.
void restoreCartFromServer(std::function<void()> completion);
void fetchCartRestaurant(const std::optional<std::vector<std::shared_ptr<UserCartModel>>>& lines,
                         const platform::foundation::Json& parameters, std::function<void()> completion);

// `value` as JSON text (pretty-printed or compact) with every character but Unicode letters and marks
// percent-encoded as its UTF-8 bytes (%XX, upper-case digits); empty when it cannot be written.
std::string percentEncodedJSONString(const platform::foundation::Json& value, bool prettyPrinted);

}  // namespace yumbora
