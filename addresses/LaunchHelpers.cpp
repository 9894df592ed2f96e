/*
 * Fills the stored values from the service at start-up, and apart from that turns JSON into
 * percent-encoded text. Restoring a cart takes two chained requests: restoreCartFromServer checks
 * the local conditions and asks for the cart lines, then fetchCartRestaurant asks for the
 * restaurant of the first line, and nothing is stored before that second answer. Replies hop to
 * the main queue before they touch StoredValues or CartManager.
 */
#include "addresses/LaunchHelpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "cart/CartManager.h"
#include "models/RestaurantRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/SessionHooks.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
using CartLines = std::vector<std::shared_ptr<UserCartModel>>;

void fetchDietaries() {
  APIManager().requestBuilder<std::vector<std::shared_ptr<DietaryModel>>>(
      Json{{"nopaginate", 1}}, std::nullopt, {}, AppConstants::apiBase() + "dietaries/", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [](std::string, std::optional<std::vector<std::shared_ptr<DietaryModel>>> list, std::optional<Json>) {
        DispatchQueue::main().async([list = std::move(list)] {
          if (list) StoredValues::setDietary(list);
        });
      });
}

void restoreCartFromServer(std::function<void()> completion) {
  if (StoredValues::previousCart()) return;
  if (isServerCartFetched) return;
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) return;
  // A signed-in flag without a kept session can only be refused, and the refusal would end the sign-in.
  if (!SessionTokens::token()) return;
  auto user = StoredValues::userData();
  // The id falls back to 0 when no user data is stored. The same parameters are sent again with
  // the restaurant request.
  Json parameters{{"customer_id", user ? user->id : 0}, {"nopaginate", 1}};
  // Raised before the request leaves, so a second call made while the first is in flight returns
  // early. An empty or failed answer does not lower it again.
  isServerCartFetched = true;
  APIManager().requestBuilder<CartLines>(
      parameters, std::nullopt, {}, AppConstants::apiBase() + "cart/", HTTPMethod::GET, BodyType::formURLEncoded, false,
      [parameters, completion = std::move(completion)](std::string, std::optional<CartLines> lines,
                                                       std::optional<Json>) {
        DispatchQueue::main().async(
            [lines = std::move(lines), parameters, completion] { fetchCartRestaurant(lines, parameters, completion); });
      });
}

void fetchCartRestaurant(const std::optional<CartLines>& lines, const Json& parameters,
                         std::function<void()> completion) {
  // These returns leave the stored cart as it was and skip the completion. The null test on the
  // first line must come before its restaurantId is read.
  if (!lines || lines->empty() || !lines->front()) return;
  const std::int64_t restaurantId = lines->front()->restaurantId;
  if (restaurantId == 0) return;
  APIManager().requestBuilder<RestaurantDetailModel>(
      parameters, std::nullopt, {std::to_string(restaurantId)}, AppConstants::apiBase() + "restaurants/",
      HTTPMethod::GET, BodyType::formURLEncoded, false,
      [lines = *lines, completion = std::move(completion)](std::string, std::optional<RestaurantDetailModel> restaurant,
                                                           std::optional<Json>) {
        DispatchQueue::main().async([lines, restaurant = std::move(restaurant), completion] {
          StoredValues::setPreviousCart(lines);
          StoredValues::setCartRestaurant(restaurant);
          // Has to follow both stores, because the live basket is refilled from what they put
          // down.
          CartManager::shared().reloadStoredBasket();
          if (completion) completion();
        });
      });
}

// Example: the compact text {"a":1} becomes %7B%22a%22%3A%31%7D, where only the letter survives
// and even the digit is encoded.
std::string percentEncodedJSONString(const Json& value, bool prettyPrinted) {
  std::string text;
  try {
    text = prettyPrinted ? value.dump(2) : value.dump();
  } catch (const std::exception& error) {
    platform::foundation::logLine(error.what());
    return {};
  }
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string encoded;
  // Read as unsigned, so that a byte such as 0xE2 shifts down to 14 and not to a negative index
  // into the digits.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t offset = 0;
  while (offset < length) {
    const std::int32_t start = offset;
    UChar32 codePoint = 0;
    // U8_NEXT moves the offset past the whole character, which is why its start was kept.
    // Ill-formed UTF-8 gives a negative code point, and the whole result is then dropped rather
    // than cut short.
    U8_NEXT(bytes, offset, length, codePoint);
    if (codePoint < 0) return {};
    // Decided per character, not per byte: "é" keeps both of its raw bytes, while "€" turns into
    // %E2%82%AC.
    const bool kept = (U_GET_GC_MASK(codePoint) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
    for (std::int32_t i = start; i < offset; ++i) {
      if (kept) {
        encoded += static_cast<char>(bytes[i]);
      } else {
        encoded += '%';
        encoded += digits[bytes[i] >> 4];
        encoded += digits[bytes[i] & 0x0F];
      }
    }
  }
  return encoded;
}

}  // namespace yumbora
