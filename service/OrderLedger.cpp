/*
 * Moves an order between unpaid, paid and abandoned, by reading its JSON record from the store,
 * changing it and writing it back whole. A payment reported from outside enters at
 * settleIntentMadeOutside, which matches it to a stored intent and passes that intent to
 * settleOrderPaid; refusedSettlement decides there whether the order may still take it. The "paid"
 * and "abandoned" flags on the stored order are the shared state: each of them blocks a later
 * settlement.
 */
#include "service/OrderLedger.h"

#include "service/AccountDataEndpoints.h"
#include "service/PaymentLedger.h"

namespace standin::order_ledger {

bool isTurnedDown(const Json& order) {
  const auto status = order.value("status", std::string());
  return account_data::equalsIgnoringCase(status, "Rejected") || account_data::equalsIgnoringCase(status, "Failed");
}

std::optional<Json> orderOf(Store& store, std::int64_t customerId, std::int64_t orderId) {
  auto order = store.record("order", orderId);
  // Another customer's order gives the same empty result as an order that does not exist.
  if (!order || order->value("customer_id", std::int64_t{0}) != customerId) return std::nullopt;
  return order;
}

void saveOrder(Store& store, const Json& order) {
  // at() throws when either id is absent, so an order stripped of "customer_id" for the app cannot
  // be written back.
  store.putRecord("order", order.at("id").get<std::int64_t>(), order.at("customer_id").get<std::int64_t>(), order);
}

std::optional<std::string> refusedSettlement(Store& store, const Json& intent) {
  auto orderId = intent.value("order_id", std::int64_t{0});
  if (orderId == 0) return std::nullopt;
  auto order = orderOf(store, intent.value("customer_id", std::int64_t{0}), orderId);
  if (!order) return "The order of this payment is gone.";
  if (order->value("paid", false)) return "The order of this payment is paid already.";
  if (order->value("abandoned", false)) return "The order of this payment was given up.";
  if (isTurnedDown(*order)) return "The order of this payment was turned down.";
  // The defaults differ (-1 and -2) so that an order and an intent both lacking an amount do not
  // count as equal.
  if (order->value("amount_due", std::int64_t{-1}) != intent.value("amount", std::int64_t{-2}))
    return "The payment is not for the amount the order owes.";
  return std::nullopt;
}

void settleOrderPaid(Store& store, const Json& intent) {
  if (refusedSettlement(store, intent)) return;
  auto orderId = intent.value("order_id", std::int64_t{0});
  // A top-up passes the check above with order id 0, and has no order to mark.
  if (orderId == 0) return;
  auto order = orderOf(store, intent.value("customer_id", std::int64_t{0}), orderId);
  if (!order) return;
  (*order)["paid"] = true;
  (*order)["payment_status"] = "P";
  (*order)["payment_intent"] = intent.value("stripe_id", "");
  saveOrder(store, *order);
}

bool settleIntentMadeOutside(Store& store, const Json& told) {
  if (!told.is_object() || told.value("status", "") != "succeeded" || !told.contains("id") || !told["id"].is_string())
    return false;
  auto intent = store.recordWith("payment_intent", Store::Lookup::StripeId, told["id"].get<std::string>());
  if (!intent || !intent->value("outside", false)) return false;
  auto metadata = told.value("metadata", Json::object());
  if (!metadata.is_object() ||
      metadata.value("customer_id", "") != std::to_string(intent->value("customer_id", std::int64_t{0})) ||
      told.value("amount", std::int64_t{-1}) != intent->value("amount", std::int64_t{-2}))
    return false;
  // A repeated report of an intent already recorded as succeeded changes nothing and still returns
  // true.
  if (intent->value("status", "") != "succeeded") {
    // A payment taken is recorded whatever this service thought of the intent; the order is paid only when
    // it owes that amount and is still to be paid.
    (*intent)["status"] = "succeeded";
    payment_ledger::saveIntent(store, *intent);
    settleOrderPaid(store, *intent);
  }
  return true;
}

std::vector<std::string> abandonUnpaidOrder(Store& store, std::int64_t orderId) {
  auto order = store.record("order", orderId);
  if (!order || order->value("paid", false)) return {};
  (*order)["status"] = "Cancelled";
  (*order)["abandoned"] = true;
  // Saved before the intents are canceled, so a payment succeeding in between finds "abandoned"
  // set and is refused.
  saveOrder(store, *order);
  return payment_ledger::cancelOpenIntentsOfOrder(store, order->value("customer_id", std::int64_t{0}), orderId);
}

}  // namespace standin::order_ledger
