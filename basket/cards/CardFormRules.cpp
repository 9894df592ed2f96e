/*
 * Turns what the diner types into the text a card field keeps, and reads the kept expiry back as
 * numbers. The rules count whole characters through the text helpers, not bytes, and hold no
 * state. Running the card-number rule again on its own output changes nothing, because the blanks
 * are dropped and then put back.
 */
#include "basket/cards/CardFormRules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstdlib>

#include "platform/foundation/Text.h"

namespace yumbora {

namespace fd = platform::foundation::text;

namespace {

// Whether the character (a grapheme cluster) is a number of any script, judged by its first scalar.
bool isNumericCharacter(const std::string& character) {
  if (character.empty()) return false;
  std::int32_t offset = 0;
  UChar32 scalar = 0;
  U8_NEXT(character.data(), offset, static_cast<std::int32_t>(character.size()), scalar);
  return scalar >= 0 && u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// The digits are checked first because strtoll alone would skip leading blanks and stop at
// trailing text. So "27x" and a lone "-" give 0, as does a value too large for the type.
std::int64_t wholeNumberOrZero(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (start == text.size()) return 0;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  // strtoll sets errno only on failure, so an old ERANGE has to be cleared before the call.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != '\0') return 0;
  return value;
}

}  // namespace

std::string formatCardNumber(const std::string& text) {
  std::string grouped;
  std::size_t index = 0;
  for (const auto& character : fd::characters(text)) {
    if (index != 0 && index % 4 == 0) grouped += ' ';
    grouped += character;
    ++index;
  }
  return grouped;
}

std::string cardNumberRule(const std::string& text) {
  std::string digits;
  std::size_t kept = 0;
  for (const auto& character : fd::characters(text)) {
    if (!isNumericCharacter(character)) continue;
    if (kept == 16) break;
    digits += character;
    ++kept;
  }
  return formatCardNumber(digits);
}

// "122" has three characters and becomes "12/2"; "12/20275" has eight and is cut to "12/2027".
// Text without a slash is not cut on this pass.
std::string expiryRule(const std::string& text) {
  const std::size_t length = fd::characterCount(text);
  if (text.find('/') != std::string::npos) return length >= 8 ? fd::prefix(text, 7) : text;
  if (length < 3) return text;
  return fd::prefix(text, 2) + "/" + fd::substring(text, 2, length - 2);
}

std::string cvvRule(const std::string& text) { return fd::characterCount(text) >= 5 ? fd::prefix(text, 4) : text; }

std::pair<std::int64_t, std::int64_t> expiryMonthAndYear(const std::string& expiry) {
  const auto first = expiry.find('/');
  const auto last = expiry.rfind('/');
  const std::string month = first == std::string::npos ? expiry : expiry.substr(0, first);
  // With two slashes the middle part is ignored, so "1/2/27" gives {1, 27}; with none, "1227"
  // fills both numbers.
  const std::string year = last == std::string::npos ? expiry : expiry.substr(last + 1);
  return {wholeNumberOrZero(month), wholeNumberOrZero(year)};
}

std::string expiryText(std::int64_t month, std::int64_t year) {
  return std::to_string(month) + "/" + std::to_string(year);
}

std::string trimmedOfBlanks(const std::string& text) {
  return fd::trimmingCharacters(text, [](char32_t scalar) { return scalar == U' ' || scalar == U'\t'; });
}

}  // namespace yumbora
