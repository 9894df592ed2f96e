/*
 * Returns what a turned-down order cost its diner. giveBackOrderPayment decides whether the order
 * qualifies and sets a mark for it before any money moves. One helper then puts spent credit back
 * on the customer's record, and the other cancels open intents and marks paid ones as refunded.
 */
#include "service/OrderRefunds.h"

#include <cmath>

#include "service/AccountDataEndpoints.h"
#include "service/OrderLedger.h"
#include "service/OutsideServices.h"
#include "service/PaymentLedger.h"

namespace standin {

namespace {

// Rounds to the nearest penny instead of truncating: 4.35 * 100 is slightly under 435 as a double,
// and a plain cast would make it 434.
std::int64_t inPence(double pounds) { return static_cast<std::int64_t>(std::llround(pounds * 100)); }

void giveBackCredit(ServiceContext& context, const Json& order, std::int64_t customerId) {
  const auto credit = inPence(order.value("wallet_amount", 0.0));
  if (credit <= 0) return;
  auto customer = context.store.customer(customerId);
  if (!customer) return;
  Json record = customer->record;
  // Adds in whole pence and divides once: 0.10 and 0.20 become 10 + 20 = 30, stored as 0.3, with
  // no drift from adding doubles.
  record["wallet_amount"] = static_cast<double>(inPence(record.value("wallet_amount", 0.0)) + credit) / 100;
  context.store.saveCustomerRecord(customerId, record);
  const auto restaurant = order.value("restaurant", Json::object());
  Json entry{{"id", account_data::nextRecordId(context.store, "wallet_entry")},
             {"customer_id", customerId},
             {"transaction_type", "Credited"},
             {"purpose", "Order refund"},
             {"transaction_details", "Order " + order.value("order_number", std::string())},
             {"store_name", restaurant.is_object() ? restaurant.value("restaurant_name", std::string()) : ""},
             {"amount", static_cast<double>(credit) / 100},
             {"created", account_data::timestampText(context.clock())}};
  context.store.putRecord("wallet_entry", entry["id"].get<std::int64_t>(), customerId, entry);
}

void giveBackCardPayments(ServiceContext& context, std::int64_t customerId, std::int64_t orderId) {
  for (const auto& stripeId : payment_ledger::cancelOpenIntentsOfOrder(context.store, customerId, orderId))
    if (context.paysOutside()) context.outside->cancelIntent(stripeId);
  for (auto intent : payment_ledger::intentsOfOrder(context.store, customerId, orderId)) {
    // An intent that already carries "amount_refunded" is skipped, so its refund is neither
    // written nor sent again.
    if (intent.value("status", "") != "succeeded" || intent.contains("amount_refunded")) continue;
    intent["amount_refunded"] = intent.value("amount", std::int64_t{0});
    payment_ledger::saveIntent(context.store, intent);
    if (intent.value("outside", false) && context.paysOutside())
      context.outside->refundIntent(intent.value("stripe_id", ""));
  }
}

}  // namespace

void giveBackOrderPayment(ServiceContext& context, const Json& order) {
  const auto orderId = order.value("id", std::int64_t{0});
  const auto customerId = order.value("customer_id", std::int64_t{0});
  // Orders the service was seeded with took nothing here.
  if (orderId == 0 || customerId == 0 || !order.contains("paid") || !order_ledger::isTurnedDown(order)) return;
  const auto mark = "order-given-back:" + std::to_string(orderId);
  if (context.store.setting(mark)) return;
  // Set whatever the payment method was, so a later call for this order, perhaps with another
  // turned-down status, returns above instead of crediting the wallet twice.
  context.store.putSetting(mark, Json{{"status", order.value("status", std::string())}});
  if (account_data::equalsIgnoringCase(order.value("payment_method", std::string()), "Wallet"))
    giveBackCredit(context, order, customerId);
  giveBackCardPayments(context, customerId, orderId);
}

}  // namespace standin
