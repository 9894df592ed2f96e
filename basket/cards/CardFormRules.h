#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "models/AccountRecords.h"

namespace yumbora {

// The input rules of the card form: each takes the field's new text and gives the text the field keeps.

// "4242424242424242" -> "4242 4242 4242 4242": a blank before every character whose index is a non-zero
// multiple of four.
std::string formatCardNumber(const std::string& text);
// Only the numeric characters, at most sixteen of them, in groups of four.
std::string cardNumberRule(const std::string& text);
// "1225" -> "12/25": a slash after the first two characters once there are three; with a slash, at most seven
// characters ("12/2025"). Neither month nor year is checked here.
std::string expiryRule(const std::string& text);
// At most four characters.
std::string cvvRule(const std::string& text);

// The month (before the first "/") and the year (after the last "/", the whole text without one) of a typed
// expiry, each a decimal number with an optional sign, 0 when it is not one: "12/27" -> {12, 27}.
std::pair<std::int64_t, std::int64_t> expiryMonthAndYear(const std::string& expiry);

// The stored expiry as the form shows it: "3/2027".
std::string expiryText(std::int64_t month, std::int64_t year);

// The text trimmed of blanks and tabs at both ends (line breaks stay).
std::string trimmedOfBlanks(const std::string& text);

}  // namespace yumbora
