#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace yumbora {

// A text holding a JSON object, as an object; nothing (and the parser's complaint logged) otherwise.
std::optional<platform::foundation::Json> jsonStringToDictionary(const std::string& text);

// The members the push routers read from a push's user information.
struct PushRoutingMembers {
  // The routing dictionary: "data" as an object or as the text of one, else the top level.
  platform::foundation::Json routing;
  // "order_id" as text (an integer in decimal, signed or unsigned as it is), else empty.
  std::string orderId;
  // "type" inside "payload" (an object or the text of one), else at the routing level; else empty.
  std::string type;
};

// Nothing when the user information is not an object, its "data" is a text that holds no JSON object, or its
// "order_id" is a number no id can be (a fraction, or past the 64-bit integers): such a push routes nowhere.
std::optional<PushRoutingMembers> resolvePushRouting(const platform::foundation::Json& userInfo);

// A push shown while the app is in front: posts "OrderNotification" or "ReservationNotification" for order
// and booking pushes and "ChatNotification" for chat pushes, and answers the presentation options (badge, sound and
// banner, for every push).
unsigned routeForegroundPush(const platform::foundation::Json& userInfo);

// A tapped push: posts "OrderReceiptClicked" (a delivered or failed order), "TrackOrderClicked" (another
// order status), "RestaurantChatClicked" or "AdminChatClicked"; nothing for anything else.
void routePushTap(const platform::foundation::Json& userInfo);

inline constexpr unsigned kForegroundPresentationOptions = 19;

}  // namespace yumbora
