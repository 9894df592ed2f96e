#pragma once

#include <optional>
#include <string>

#include "platform/services/PaymentTypes.h"

namespace platform::services {

// How a test card behaves at the payment service.
enum class TestCardBehaviour { pays, bankCheck, outOfAppCheck, declined, insufficientFunds };
TestCardBehaviour testCardBehaviour(const std::string& number);

// Why the payment service refuses these card details, if it does: a number of 12 to 19 digits that
// passes the checksum, a month 1-12, a year not in the past (two-digit years count from 2000), a CVC of
// three or four digits. `currentYear` and `currentMonth` are today's.
std::optional<PaymentError> cardRefusal(const CardParams& card, int currentYear, int currentMonth);
std::optional<PaymentError> cardRefusal(const CardParams& card);

}  // namespace platform::services
