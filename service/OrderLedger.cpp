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

std::optional<std::string> refusedSettlement(Store& store, const Json& intent) {
  auto orderId = intent.value("order_id", std::int64_t{0});
  if (orderId == 0) return std::nullopt;
  auto order = orderOf(store, intent.value("customer_id", std::int64_t{0}), orderId);
  if (!order) return "The order of this payment is gone.";
  if (order->value("paid", false)) return "The order of this payment is paid already.";
  if (order->value("abandoned", false)) return "The order of this payment was given up.";
  if (order->value("amount_due", std::int64_t{-1}) != intent.value("amount", std::int64_t{-2}))
    return "The payment is not for the amount the order owes.";
  return std::nullopt;
}

void settleOrderPaid(Store& store, const Json& intent) {
  if (refusedSettlement(store, intent)) return;
  auto orderId = intent.value("order_id", std::int64_t{0});
  if (orderId == 0) return;
  auto order = orderOf(store, intent.value("customer_id", std::int64_t{0}), orderId);
  if (!order) return;
  (*order)["paid"] = true;
  (*order)["payment_status"] = "P";
  (*order)["payment_intent"] = intent.value("stripe_id", "");
  saveOrder(store, *order);
}

void abandonUnpaidOrder(Store& store, std::int64_t orderId) {
  auto order = store.record("order", orderId);
  if (!order || order->value("paid", false)) return;
  (*order)["status"] = "Cancelled";
  (*order)["abandoned"] = true;
  saveOrder(store, *order);
  auto customer = order->value("customer_id", std::int64_t{0});
  for (auto& intent : store.recordsOf("payment_intent", customer)) {
    if (intent.value("order_id", std::int64_t{0}) != orderId || intent.value("status", "") == "succeeded") continue;
    intent["status"] = "canceled";
    store.putRecord("payment_intent", intent.at("id").get<std::int64_t>(), customer, intent);
  }
}

}  // namespace standin::order_ledger
