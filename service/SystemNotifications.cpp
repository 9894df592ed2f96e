/*
 * Writes notification records for customers about orders, bookings and conversations, and answers
 * a customer's newest ones over the API. The note functions work out the names and texts and pass
 * them to addSystemNotification, which gives the record its id and time and stores it with the
 * customer as parent. The endpoint reads by the signed-in caller's id.
 */
#include "service/SystemNotifications.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "service/Endpoints.h"
#include "service/RecordIndexes.h"

namespace standin {

namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for the negative values a plain char can hold.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only `status` is lowered, so the names passed in have to be lower case already.
bool isOneOf(std::string_view status, std::initializer_list<std::string_view> names) {
  auto key = lowered(status);
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return key == name; });
}

std::int64_t idMember(const Json& record, const char* key) { return wholeMember(record, key); }

std::string restaurantNameOf(ServiceContext& context, std::int64_t restaurantId) {
  auto restaurant = context.store.record("restaurant", restaurantId);
  return restaurant ? restaurant->value("restaurant_name", std::string()) : std::string();
}

}  // namespace

// gmtime_r gives UTC, which the fixed "+0000" relies on, and the milliseconds are a constant: 0
// becomes "1970-01-01T00:00:00.000+0000".
std::string notificationTimeText(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000+0000", &parts);
  return text;
}

// Stores nothing and gives 0 when there is no customer to tell; ids of stored notifications start
// at 1.
std::int64_t addSystemNotification(ServiceContext& context, const SystemNotification& entry) {
  if (entry.customerId == 0) return 0;
  // putRecord replaces a row that has the same id, so no other notification may be added between
  // this read and that write.
  const auto id = context.store.highestId(kSystemNotificationKind) + 1;
  Json record{{"id", id},
              {"user_id", entry.customerId},
              {"restaurantId", entry.restaurantId},
              {"order_id", entry.orderId},
              {"restaurant_name", entry.restaurantName},
              {"title", entry.title},
              {"content", entry.content},
              {"status", "1"},
              {"created", notificationTimeText(context.clock())}};
  context.store.putRecord(kSystemNotificationKind, id, entry.customerId, record);
  return id;
}

// Case does not matter: "Cancelled" and "cancel" both give "Order Rejected". A status on none of
// the lists gets the general title.
std::string orderNotificationTitle(std::string_view status) {
  if (isOneOf(status, {"pending", "placed"})) return "Order Placed";
  if (isOneOf(status, {"accepted"})) return "Order Accepted";
  if (isOneOf(status, {"rejected", "failed", "cancel", "cancelled"})) return "Order Rejected";
  if (isOneOf(status, {"delivered"})) return "Order Delivered";
  return "Order Update";
}

// The lists differ from those for orders: "approved", "confirmed" and "declined" are known only
// here, while "failed" falls through to the general title.
std::string bookingNotificationTitle(std::string_view status) {
  if (isOneOf(status, {"pending", "placed"})) return "Your Reservation has been placed";
  if (isOneOf(status, {"accepted", "approved", "confirmed"})) return "Your Reservation is Accepted";
  if (isOneOf(status, {"rejected", "declined", "cancel", "cancelled"})) return "Your Reservation is Declined";
  return "Reservation Update";
}

void noteOrderStatus(ServiceContext& context, const Json& order, std::string_view status) {
  const auto orderId = idMember(order, "id");
  const auto restaurantId = idMember(order, "restaurant_id");
  auto name = restaurantNameOf(context, restaurantId);
  auto number = order.value("order_number", std::string());
  // An order without a number is named by its id.
  if (number.empty()) number = std::to_string(orderId);
  // For number "A17", restaurant "Roma" and status "accepted" the text is "Your order #A17 from
  // Roma is accepted."; without a name the "from" part goes too. The status appears as passed in,
  // not lowered.
  addSystemNotification(context, {.customerId = idMember(order, "customer_id"),
                                  .title = orderNotificationTitle(status),
                                  .content = "Your order #" + number + (name.empty() ? "" : " from " + name) + " is " +
                                             std::string(status) + ".",
                                  .orderId = orderId,
                                  .restaurantId = restaurantId,
                                  .restaurantName = name});
}

void noteBookingStatus(ServiceContext& context, const Json& booking, std::string_view status) {
  const auto restaurantId = idMember(booking, "restaurant_id");
  auto name = booking.value("restaurant_name", std::string());
  // The name kept in the booking wins; the restaurant's record is read only when that is empty.
  if (name.empty()) name = restaurantNameOf(context, restaurantId);
  addSystemNotification(context, {.customerId = idMember(booking, "customer_id"),
                                  .title = bookingNotificationTitle(status),
                                  .content = "Your table booking" + (name.empty() ? "" : " at " + name) + " is " +
                                             std::string(status) + ".",
                                  .restaurantId = restaurantId,
                                  .restaurantName = name});
}

// A message from support leaves the restaurant out of its text, but the record still carries the
// restaurant and order passed in.
void noteConversationMessage(ServiceContext& context, std::int64_t customerId, std::int64_t restaurantId,
                             const std::string& restaurantName, std::int64_t orderId, bool fromSupport) {
  addSystemNotification(context, {.customerId = customerId,
                                  .title = fromSupport ? "New Message from Support" : "New Chat Message",
                                  .content = fromSupport ? "Our support team has answered you."
                                                         : restaurantName + " has sent you a message.",
                                  .orderId = orderId,
                                  .restaurantId = restaurantId,
                                  .restaurantName = restaurantName});
}

// The handler holds `context` by reference, so the context has to outlive the router.
void registerSystemNotificationEndpoints(Router& router, ServiceContext& context) {
  router.add("GET", api("system-notifications"), Access::Customer, [&context](Call& call) {
    // A missing, empty or "0" `user_id` means the caller. Another value can only get the request
    // refused, never choose whose notifications are read, as the query below uses the caller's id.
    if (const auto* named = call.param("user_id"); named && !named->empty() && *named != "0") {
      auto id = parseId(*named);
      if (!id || *id != *call.caller) return Answer::failure(403, "This account is not yours.");
    }
    // The newest ones, however many years of them the diner has: each order and reply adds one.
    return Answer::ok(
        Json(record_indexes::newestOf(context.store, kSystemNotificationKind, *call.caller, kNotificationsAnswered)));
  });
}

}  // namespace standin
