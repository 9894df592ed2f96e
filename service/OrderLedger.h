#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/Store.h"

namespace standin {

// The orders the diners placed (kind "order", parent the customer), in the JSON form the app reads, with
// the service's own additions: "customer_id", "paid" (false until a card or wallet-pay order's intent
// succeeds; a cash or wallet-credit order is paid as placed or on delivery), "basket_key" (what the basket
// held, so paying again for the same basket finds the unpaid order) and "amount_due" (pence, charity
// included) and "abandoned" (an unpaid order another one took the place of: it can no longer be paid).
namespace order_ledger {

// Whether the order was rejected or failed (in any letter case): it is never handed over, is paid no more, and
// is given back what it took.
bool isTurnedDown(const Json& order);
std::optional<Json> orderOf(Store& store, std::int64_t customerId, std::int64_t orderId);
void saveOrder(Store& store, const Json& order);
// Why the order of this intent cannot be paid by it (already paid, given up, or an amount other than the
// order owes); nothing when it can. A top-up (no order) can always be paid.
std::optional<std::string> refusedSettlement(Store& store, const Json& intent);
// Marks the order of a succeeded intent paid, once.
void settleOrderPaid(Store& store, const Json& intent);
// What an outside payment service says of an intent it made for this service (read back from it, never
// taken from the news alone): the intent's record takes a "succeeded" status, and its order is paid when it
// owes that amount. False when the intent is none of this service's, or the service says otherwise.
bool settleIntentMadeOutside(Store& store, const Json& told);
// Gives up an unpaid order (another order took its place): it and its open intents can no longer be paid.
// Gives the ids of the intents it canceled.
std::vector<std::string> abandonUnpaidOrder(Store& store, std::int64_t orderId);

}  // namespace order_ledger

}  // namespace standin
