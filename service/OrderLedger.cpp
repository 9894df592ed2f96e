#include "service/OrderLedger.h"

namespace standin::order_ledger {

std::optional<Json> orderOf(Store& store, std::int64_t customerId, std::int64_t orderId) {
  auto order = store.record("order", orderId);
  if (!order || order->value("customer_id", std::int64_t{0}) != customerId) return std::nullopt;
  return order;
}

void saveOrder(Store& store, const Json& order) {
  store.putRecord("order", order.at("id").get<std::int64_t>(), order.at("customer_id").get<std::int64_t>(), order);
}

void settleOrderPaid(Store& store, const Json& intent) {
  auto orderId = intent.value("order_id", std::int64_t{0});
  if (orderId == 0) return;
  auto order = orderOf(store, intent.value("customer_id", std::int64_t{0}), orderId);
  if (!order) return;
  (*order)["paid"] = true;
  (*order)["payment_status"] = "P";
  (*order)["payment_intent"] = intent.value("stripe_id", "");
  saveOrder(store, *order);
}

}  // namespace standin::order_ledger
