#pragma once

#include "service/Answer.h"

namespace standin {

// A saved card as it leaves the service: its number masked down to the last four digits, the owner and
// the deletion mark left out.
Json maskedCard(const Json& card);

// The last four digits of a stored card, whether the record keeps "last4" or a (masked) "card_number".
std::string cardLastFour(const Json& card);

}  // namespace standin
