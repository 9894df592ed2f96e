#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/Store.h"

namespace standin {

// A saved card as it leaves the service: its number masked down to the last four digits, the owner and
// the deletion mark left out.
Json maskedCard(const Json& card);

// The last four digits of a stored card, whether the record keeps "last4" or a (masked) "card_number".
std::string cardLastFour(const Json& card);

// The most cards a diner keeps saved (deleted ones aside): a purse's worth, so the list stays short.
inline constexpr std::int64_t kMostSavedCards = 20;

// The diner's saved cards that were not deleted, in the order they were saved.
std::vector<Json> liveSavedCards(Store& store, std::int64_t customer);
std::int64_t liveSavedCardCount(Store& store, std::int64_t customer);
// The diner's card of this payment method that was not deleted, if any: found by the method, not by reading
// every card the diner ever saved.
std::optional<Json> liveSavedCard(Store& store, std::int64_t customer, const std::string& token);

}  // namespace standin
