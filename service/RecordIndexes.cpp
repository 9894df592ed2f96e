#include "service/RecordIndexes.h"

#include <stdexcept>
#include <vector>

namespace standin::record_indexes {

namespace {

// Text of the body's member for a valid body, lower-cased; "" when the member is missing.
std::string loweredText(std::string_view path) {
  return "lower(COALESCE(json_extract(body, '" + std::string(path) + "'), ''))";
}

struct Index {
  const char* name;
  const char* kind;  // empty: every kind, with the kind as its first column
  std::vector<std::string> columns;
};

std::vector<Index> indexes() {
  const auto restaurant = member("$.restaurant_id");
  return {
      {"records_by_parent_id", "", {"kind", "parent", "id"}},
      // The orders' columns after the customer are the members a read of orders names, in the order
      // order_lookups names them, then the order the reads take: newest first.
      {"orders_newest", "order", {"parent", created(), "id"}},
      {"orders_by_completed", "order", {"parent", orderCompleted(), created(), "id"}},
      {"orders_by_finished", "order", {"parent", orderFinished(), created(), "id"}},
      {"orders_by_finished_completed", "order", {"parent", orderFinished(), orderCompleted(), created(), "id"}},
      {"orders_by_delivered", "order", {"parent", orderDelivered(), created(), "id"}},
      {"orders_by_restaurant", "order", {"parent", restaurant, created(), "id"}},
      {"orders_by_completed_basket", "order", {"parent", orderCompleted(), member("$.basket_key"), created(), "id"}},
      // Every diner's orders still under way, for the kitchen that moves them on.
      {"orders_under_way", "order", {orderFinished(), "id"}},
      {"restaurant_messages", "order_help_message", {"parent", restaurant, "id"}},
      {"restaurant_messages_unread", "order_help_message", {"parent", restaurant, messageUnread(), "id"}},
      {"reviews_by_order", "review", {"parent", member("$.order_id"), "id"}},
      {"cards_live", "card", {"parent", cardLive(), "id"}},
      {"notifications_newest", "system_notification", {"parent", created(), "id"}},
      {"wallet_entries_newest", "wallet_entry", {"parent", created(), "id"}},
      // Upcoming bookings soonest first; the others latest first, a time's bookings in the order they were made.
      {"bookings_soonest", "booking", {"parent", bookingEnded(), bookingWhen(), "id"}},
      {"bookings_latest_ended", "booking", {"parent", bookingEnded(), bookingWhen() + " DESC", "id"}},
      {"bookings_latest", "booking", {"parent", bookingWhen() + " DESC", "id"}},
      {"addresses_live", "address", {"parent", addressLive(), "id"}},
      {"intents_open", "payment_intent", {"parent", intentOpen(), member("$.created_seq"), "id"}},
      {"intents_by_order", "payment_intent", {"parent", member("$.order_id"), "id"}},
  };
}

}  // namespace

std::string member(std::string_view path) {
  return "(CASE WHEN json_valid(body) THEN json_extract(body, '" + std::string(path) + "') END)";
}

std::string created() { return "(CASE WHEN json_valid(body) THEN COALESCE(json_extract(body, '$.created'), '') END)"; }

std::string orderFinished() {
  return "(CASE WHEN json_valid(body) THEN " + loweredText("$.status") +
         " IN ('delivered', 'collected', 'cancelled', 'rejected', 'failed') END)";
}

std::string orderDelivered() {
  return "(CASE WHEN json_valid(body) THEN " + loweredText("$.status") + " = 'delivered' END)";
}

std::string orderCompleted() {
  return "(CASE WHEN NOT json_valid(body) THEN NULL"
         " WHEN json_extract(body, '$.abandoned') IS 1 THEN 0"
         " WHEN json_type(body, '$.paid') IS NULL THEN 1"
         " WHEN json_extract(body, '$.paid') IS 1 THEN 1"
         " WHEN " +
         loweredText("$.payment_method") + " = 'cod' THEN 1 ELSE 0 END)";
}

std::string messageUnread() {
  return "(CASE WHEN json_valid(body) THEN json_extract(body, '$.admin') IS 1 AND json_extract(body, '$.read') IS 0 "
         "END)";
}

std::string cardLive() { return "(CASE WHEN json_valid(body) THEN json_extract(body, '$.deleted') IS NOT 1 END)"; }

std::string bookingEnded() {
  return "(CASE WHEN json_valid(body) THEN " + loweredText("$.status") + " IN ('cancel', 'rejected') END)";
}

std::string bookingWhen() {
  return "(CASE WHEN json_valid(body) THEN COALESCE(json_extract(body, '$.booking_date'), '') || ' ' || "
         "COALESCE(json_extract(body, '$.booking_time'), '') END)";
}

std::string addressLive() {
  return "(CASE WHEN json_valid(body) THEN json_type(body, '$.status') IS NULL OR (json_type(body, '$.status') IN "
         "('integer', 'real') AND json_extract(body, '$.status') = 1) END)";
}

std::string intentOpen() {
  return "(CASE WHEN json_valid(body) THEN COALESCE(json_extract(body, '$.status'), '') NOT IN ('succeeded', "
         "'canceled') END)";
}

void create(Database& db) {
  for (const auto& index : indexes()) {
    std::string columns;
    for (const auto& column : index.columns) columns += (columns.empty() ? "" : ", ") + column;
    std::string sql = "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON records (" + columns + ")";
    if (*index.kind) sql += " WHERE kind = '" + std::string(index.kind) + "'";
    db.exec(sql);
  }
}

std::vector<Json> newestOf(Store& store, std::string_view kind, std::int64_t parent, std::int64_t limit) {
  // The kind is named in the text itself, as the index it goes by is made for that kind alone.
  for (char c : kind)
    if (!(c >= 'a' && c <= 'z') && c != '_') throw std::invalid_argument("not a kind of record");
  return store.selectRecords("SELECT body FROM records WHERE kind = '" + std::string(kind) + "' AND parent = ? AND " +
                                 created() + " >= '' ORDER BY " + created() + " DESC, id DESC LIMIT ?",
                             {parent, limit});
}

}  // namespace standin::record_indexes
