/*
 * Adds an order's points to the total on the customer's record and leaves a setting named after
 * the order as the mark that it was done. Checks come first and writes last, so a call that stops
 * early changes nothing. The mark turns a repeated call for the same order into one that does
 * nothing.
 */
#include "service/OrderPoints.h"

#include <charconv>

#include "service/AccountDataEndpoints.h"

namespace standin {

namespace {

// "27" or 27 as the whole number of points it is; nothing for anything else or less than one.
std::optional<std::int64_t> earnedPoints(const Json& order) {
  const auto found = order.find("order_point");
  if (found == order.end()) return std::nullopt;
  std::int64_t points = 0;
  if (found->is_number_integer()) {
    points = found->get<std::int64_t>();
  } else if (found->is_string()) {
    const auto& text = found->get_ref<const std::string&>();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), points);
    // The parse must reach the end of the text: "27" gives 27, while "27.5" stops at the dot, and
    // an empty text, as a failed order carries, is an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  if (points < 1) return std::nullopt;
  return points;
}

bool handedOver(const Json& order) {
  const auto status = order.value("status", std::string());
  return account_data::equalsIgnoringCase(status, "Delivered") || account_data::equalsIgnoringCase(status, "Collected");
}

}  // namespace

void creditOrderPoints(ServiceContext& context, const Json& order) {
  if (!handedOver(order)) return;
  const auto points = earnedPoints(order);
  const auto orderId = order.value("id", std::int64_t{0});
  const auto customerId = order.value("customer_id", std::int64_t{0});
  if (!points || orderId == 0) return;
  const auto creditedKey = "points-credited:" + std::to_string(orderId);
  if (context.store.setting(creditedKey)) return;
  auto customer = context.store.customer(customerId);
  // No mark is left here, so a later call can still credit the order once the customer is found.
  if (!customer) return;
  Json record = customer->record;
  const auto total = record.contains("total_earn_point") && record["total_earn_point"].is_number_integer()
                         ? record["total_earn_point"].get<std::int64_t>()
                         : std::int64_t{0};
  record["total_earn_point"] = total + *points;
  context.store.saveCustomerRecord(customer->id, record);
  context.store.putSetting(creditedKey, Json{{"points", *points}});
}

}  // namespace standin
