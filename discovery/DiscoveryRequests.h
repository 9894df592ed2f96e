#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

// The discovery screens' requests: form bodies (a query for GET), the record decoded from the whole answer,
// and the outcome handed to the main queue in a later turn, never inside the client's completion.
template <class T>
void sendDiscoveryRequest(const platform::foundation::Json& parameters, const std::string& url, HTTPMethod method,
                          std::function<void(std::string message, std::optional<T> record)> onMain) {
  APIManager().requestBuilder<T>(
      parameters, std::nullopt, {}, url, method, BodyType::formURLEncoded, false,
      [onMain = std::move(onMain)](std::string message, std::optional<T> record,
                                   std::optional<platform::foundation::Json>) mutable {
        platform::foundation::DispatchQueue::main().async(
            [onMain = std::move(onMain), message = std::move(message), record = std::move(record)]() mutable {
              onMain(std::move(message), std::move(record));
            });
      });
}

inline std::string favouriteRestaurantsURL() { return AppConstants::apiBase() + "favourite-restaurants"; }
inline std::string cartURL() { return AppConstants::apiBase() + "cart/"; }
inline std::string ordersURL() { return AppConstants::apiBase() + "orders/"; }

// A coordinate text read whole as a number; 0 for anything else.
double coordinateOrZero(const std::string& text);

}  // namespace yumbora
