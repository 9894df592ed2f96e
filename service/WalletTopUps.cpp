/*
 * Looks up a customer's payment intent in the ledger and turns it into a top-up amount, or into
 * nothing when a check on it fails.
 */
#include "service/WalletTopUps.h"

#include "service/PaymentLedger.h"

namespace standin {

std::optional<TopUpPayment> succeededTopUp(ServiceContext& context, std::int64_t customerId,
                                           const std::string& intentId) {
  auto intent = payment_ledger::intentOf(context.store, customerId, intentId);
  // A top-up is a card intent made for no order.
  if (!intent || intent->value("status", "") != "succeeded" || intent->value("order_id", std::int64_t{-1}) != 0 ||
      intent->value("kind", "") != "card")
    return std::nullopt;
  // The stored amount is in hundredths: 1250 becomes 12.5.
  return TopUpPayment{static_cast<double>(intent->value("amount", std::int64_t{0})) / 100.0};
}

}  // namespace standin
