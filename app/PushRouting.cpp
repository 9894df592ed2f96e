/*
 * Turns a push's user information into posts on the default notification center, with one path for
 * a push that arrives while the app is in front and another for a tapped one. Both paths go
 * through resolvePushRouting, which finds the routing dictionary, reads the order id as text and
 * settles the type; when it yields nothing, neither path posts. The type then selects the
 * notification name, and ids travel as strings whatever kind they had in the push. No state is
 * kept between calls.
 */
#include "app/PushRouting.h"

#include "network/NotificationNames.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {

using platform::foundation::Json;
using platform::foundation::logLine;

namespace {

// An id as text: a string as it stands, an integer as the signed or unsigned number it is, empty when absent
// or of another kind. Nothing for a number no id can be (a fraction, or one past the integers JSON carries).
std::optional<std::string> idText(const Json& dictionary, const char* key) {
  auto it = dictionary.find(key);
  // Absence gives empty text rather than nothing: callers stop on nothing but carry on with an
  // empty id.
  if (it == dictionary.end()) return std::string();
  if (it->is_string()) return it->get<std::string>();
  // Tested before the signed case because an unsigned number also counts as an integer:
  // 18446744073709551615 keeps its digits here but would come out as -1 below.
  if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  if (it->is_number_float()) return std::nullopt;
  return std::string();
}

std::optional<std::string> typeIn(const Json& dictionary) {
  auto it = dictionary.find("type");
  if (it != dictionary.end() && it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

void post(std::string_view name, Json object = nullptr, Json userInfo = nullptr) {
  platform::foundation::NotificationCenter::defaultCenter().post(name, std::move(object), std::move(userInfo));
}

}  // namespace

std::optional<Json> jsonStringToDictionary(const std::string& text) {
  auto parsed = platform::foundation::parseJson(text);
  if (!parsed) {
    logLine(parsed.error);
    return std::nullopt;
  }
  // Valid JSON of another kind, such as [1], is turned away without a log line; only a parse
  // failure logs.
  if (!parsed.value->is_object()) return std::nullopt;
  return std::move(*parsed.value);
}

std::optional<PushRoutingMembers> resolvePushRouting(const Json& userInfo) {
  if (!userInfo.is_object()) return std::nullopt;
  PushRoutingMembers members;
  auto data = userInfo.find("data");
  if (data != userInfo.end() && data->is_string()) {
    auto parsed = jsonStringToDictionary(data->get<std::string>());
    // An unreadable "data" text ends the routing; the top level is not tried instead. A "data" of
    // another kind, such as a number, counts as absent and does fall back to the top level.
    if (!parsed) return std::nullopt;
    members.routing = std::move(*parsed);
  } else if (data != userInfo.end() && data->is_object()) {
    members.routing = *data;
  } else {
    members.routing = userInfo;
  }
  const Json& routing = members.routing;
  auto orderId = idText(routing, "order_id");
  if (!orderId) return std::nullopt;
  members.orderId = std::move(*orderId);
  auto payload = routing.find("payload");
  std::optional<std::string> type;
  // The payload's type wins: a payload type "order" beside a routing type "booking" gives "order".
  // Unlike "data", a payload text that does not parse only causes the fallback to the routing
  // level.
  if (payload != routing.end() && payload->is_object()) type = typeIn(*payload);
  if (!type && payload != routing.end() && payload->is_string())
    if (auto parsed = jsonStringToDictionary(payload->get<std::string>())) type = typeIn(*parsed);
  if (!type) type = typeIn(routing);
  members.type = type.value_or("");
  return members;
}

unsigned routeForegroundPush(const Json& userInfo) {
  if (userInfo.is_object()) {
    logLine("userInfo: " + platform::foundation::compactJsonText(userInfo));
    if (auto members = resolvePushRouting(userInfo)) {
      // A push without an order id still posts, with empty text as the object.
      if (members->type == "order") post(NotificationName::orderNotification, members->orderId);
      if (members->type == "booking") post(NotificationName::reservationNotification, members->orderId);
      // A chat on screen fetches at once rather than at its next poll.
      if (members->type == "restaurantchat" || members->type == "quillmerechat")
        if (auto restaurantId = idText(members->routing, "restaurant_id"))
          post(NotificationName::chatNotification, nullptr,
               Json{{"type", members->type}, {"order_id", members->orderId}, {"restaurant_id", *restaurantId}});
    }
  }
  // Reached on every path, so a push that routes nowhere is still presented.
  return kForegroundPresentationOptions;
}

void routePushTap(const Json& userInfo) {
  if (!userInfo.is_object()) return;
  logLine("userInfo: " + platform::foundation::compactJsonText(userInfo));
  auto members = resolvePushRouting(userInfo);
  if (!members) return;
  if (members->type == "order") {
    auto status = members->routing.find("order_status");
    // The status decides between receipt and tracking, so an order tap without a textual one opens
    // neither.
    if (status == members->routing.end() || !status->is_string()) return;
    const std::string text = status->get<std::string>();
    // The match is exact, including case: "Delivered" leads to the receipt, "delivered" to
    // tracking.
    post(text == "Delivered" || text == "Failed" ? NotificationName::orderReceiptClicked
                                                 : NotificationName::trackOrderClicked,
         members->orderId);
  } else if (members->type == "restaurantchat") {
    auto restaurantId = idText(members->routing, "restaurant_id");
    // An absent restaurant id passes as empty text; a fractional one stops the tap here.
    if (!restaurantId) return;
    post(NotificationName::restaurantChatClicked, nullptr,
         Json{{"order_id", members->orderId}, {"restaurant_id", *restaurantId}});
  } else if (members->type == "booking") {
    post(NotificationName::reservationClicked, members->orderId);
  } else if (members->type == "quillmerechat") {
    post(NotificationName::adminChatClicked);
  }
}

}  // namespace yumbora
