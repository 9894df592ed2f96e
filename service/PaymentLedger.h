#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/Store.h"

namespace standin {

// What the stand-in payment service keeps: payment methods (kind "payment_method": brand, last four
// digits, expiry and how the test card behaves; never the number or CVC) and payment intents (kind
// "payment_intent", parent the customer). An intent record:
//   {"id", "stripe_id": "pi_...", "client_secret", "customer_id", "amount" (pence), "currency": "gbp",
//    "status", "payment_method": "pm_..." | "", "order_id" (0: a wallet top-up), "kind": "card" | "wallet_pay",
//    "return_url"}
// Statuses: requires_payment_method, requires_confirmation, requires_action, succeeded, canceled.
namespace payment_ledger {

// "pays", "bank_check", "out_of_app", "declined", "insufficient_funds", by the test card numbers.
std::string behaviourOfCardNumber(const std::string& number);

// A new payment method record; gives its "pm_..." id.
std::string addCardMethod(Store& store, const std::string& number, std::int64_t expMonth, std::int64_t expYear);
std::string addWalletMethod(Store& store);
std::optional<Json> method(Store& store, const std::string& stripeId);

// Open intents (not succeeded or canceled) a diner may have; a new one cancels the oldest beyond it.
constexpr std::size_t kOpenIntentsPerDiner = 10;

// The ids an outside payment service gave an intent it made.
struct MadeElsewhere {
  std::string stripeId;
  std::string clientSecret;
};

// A new intent; `paymentMethod` empty for one that waits for its method (wallet pay). With `elsewhere`, the
// record of an intent an outside payment service made ("outside": true): its status changes only by what
// that service tells.
Json addIntent(Store& store, std::int64_t customerId, std::int64_t amountPence, const std::string& paymentMethod,
               std::int64_t orderId, const std::string& kind, const std::optional<MadeElsewhere>& elsewhere = {});
std::optional<Json> intentBySecret(Store& store, const std::string& clientSecret);
// The intent of `customerId` with this "pi_..." id; nothing for another customer's.
std::optional<Json> intentOf(Store& store, std::int64_t customerId, const std::string& stripeId);
// The customer's intents for one order, oldest first.
std::vector<Json> intentsOfOrder(Store& store, std::int64_t customerId, std::int64_t orderId);
// Cancels the customer's open intents (neither succeeded nor canceled) for one order: their "pi_..." ids.
std::vector<std::string> cancelOpenIntentsOfOrder(Store& store, std::int64_t customerId, std::int64_t orderId);
void saveIntent(Store& store, const Json& intent);

// The intent as the payment client reads it.
Json publicIntent(const Json& intent, const std::string& baseUrl);
Json publicMethod(const Json& method);
Json paymentError(const std::string& message, const std::string& code, const std::string& declineCode = "");

}  // namespace payment_ledger

}  // namespace standin
