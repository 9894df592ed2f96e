/*
 * Checks card details without contacting any service and maps certain test numbers to a scripted
 * behaviour. The two are independent: the refusal check knows nothing of test cards, and the
 * behaviour lookup does not validate. The refusal check stops at its first failure, so only one
 * error is reported.
 */
#include "platform/services/CardNumberRules.h"

#include <chrono>

namespace platform::services {

namespace {

// Empty text is rejected. Comparing with '0' and '9' keeps the test independent of the locale.
bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The Luhn checksum, counted from the right with every second digit doubled. For 4000000000000002
// the last 2 counts as 2 and the first 4 as 8, giving 10, which passes. The text must hold digits
// only, so callers run allDigits first.
bool passesChecksum(const std::string& number) {
  int sum = 0;
  bool twice = false;
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    int value = *digit - '0';
    // Subtracting 9 adds up the two digits of the product: 7 doubles to 14 and counts as 5.
    if (twice) value = value * 2 > 9 ? value * 2 - 9 : value * 2;
    sum += value;
    twice = !twice;
  }
  return sum % 10 == 0;
}

}  // namespace

// The match is on the exact text, so a number written with spaces falls through to the ordinary
// paying case.
TestCardBehaviour testCardBehaviour(const std::string& number) {
  if (number == "4000002500003155") return TestCardBehaviour::bankCheck;
  if (number == "4000002760003184") return TestCardBehaviour::outOfAppCheck;
  if (number == "4000000000000002") return TestCardBehaviour::declined;
  if (number == "4000000000009995") return TestCardBehaviour::insufficientFunds;
  return TestCardBehaviour::pays;
}

std::optional<PaymentError> cardRefusal(const CardParams& card, int currentYear, int currentMonth) {
  if (!allDigits(card.number) || card.number.size() < 12 || card.number.size() > 19 || !passesChecksum(card.number))
    return PaymentError{"Your card number is incorrect.", "incorrect_number", ""};
  if (card.expMonth < 1 || card.expMonth > 12)
    return PaymentError{"Your card's expiration month is invalid.", "invalid_expiry_month", ""};
  // 27 becomes 2027, while 2027 is kept. A card is still accepted during its expiry month, and an
  // earlier month of the current year is reported as a year error.
  auto year = card.expYear < 100 ? card.expYear + 2000 : card.expYear;
  if (year < currentYear || (year == currentYear && card.expMonth < currentMonth) || year > currentYear + 50)
    return PaymentError{"Your card's expiration year is invalid.", "invalid_expiry_year", ""};
  if (!allDigits(card.cvc) || card.cvc.size() < 3 || card.cvc.size() > 4)
    return PaymentError{"Your card's security code is invalid.", "invalid_cvc", ""};
  return std::nullopt;
}

std::optional<PaymentError> cardRefusal(const CardParams& card) {
  // The system clock counts in UTC, so the month changes at midnight UTC and not at local
  // midnight.
  auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  return cardRefusal(card, static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())));
}

}  // namespace platform::services
