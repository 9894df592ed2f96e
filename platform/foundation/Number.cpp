/*
 * Converts doubles and 64-bit integers to text and back, and spells ordinals through ICU. Number
 * output and parsing keep to the C locale's forms, so a decimal comma in the process locale has no
 * effect. doubleText takes the shortest digits from std::to_chars and lays them out itself, while
 * the parsers accept a text only when the conversion consumes it to its last byte. A failed parse
 * gives nullopt rather than a partial value.
 */
#include "platform/foundation/Number.h"

#include <locale.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/foundation/DateRegion.h"

namespace platform::foundation {
namespace {

constexpr double kPlainNotationLimit = 0x1p54;

// Created once and never freed; a null result means newlocale failed, and parseWhole then rejects
// its input.
locale_t posixLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

bool startsWithBlank(std::string_view text) {
  switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return true;
    default:
      return false;
  }
}

template <typename Number, typename Parse>
std::optional<Number> parseWhole(std::string_view text, Parse parse) {
  // The empty test comes first because startsWithBlank reads front(). Leading blanks need a test
  // of their own since strtod and strtof skip them; a trailing blank is caught by the end check.
  if (text.empty() || startsWithBlank(text) || posixLocale() == static_cast<locale_t>(0)) return std::nullopt;
  const std::string terminated(text);  // embedded NULs end the parse early and so fail below
  char* end = nullptr;
  const Number value = parse(terminated.c_str(), &end, posixLocale());
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string doubleText(double value, WholeNumberStyle whole) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const char* wholeSuffix = whole == WholeNumberStyle::PointZero ? ".0" : "";
  if (value == 0) return std::string(std::signbit(value) ? "-0" : "0") + wholeSuffix;

  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  const bool negative = mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  // from_chars takes a minus sign but not a plus, so the "+" that to_chars writes is stepped over.
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                  exponent);

  std::string out = negative ? "-" : "";
  if (exponent < -4 || std::fabs(value) > kPlainNotationLimit) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  // 0.00012 arrives as digits "12" with exponent -4, so three zeros follow the point.
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  // 1500 has digits "15" and exponent 3, so two zeros pad it to four integer digits; 1234.5 has
  // five digits and is split after the fourth.
  if (digits.size() <= integerDigits)
    return out + digits + std::string(integerDigits - digits.size(), '0') + wholeSuffix;
  return out + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

std::string integerText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // from_chars reads a minus by itself, so without this test "+-5" would pass as -5.
  if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && text.front() == '+')) return std::nullopt;
  std::int64_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text, strtod_l); }

std::optional<float> parseFloat(std::string_view text) { return parseWhole<float>(text, strtof_l); }

std::string ordinalText(std::int64_t value, std::string_view localeIdentifier) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(std::string(localeIdentifier).c_str());
  icu::RuleBasedNumberFormat formatter(icu::URBNF_ORDINAL, locale, status);
  // Without ordinal rules for the locale the plain digits are returned, so callers get a usable
  // text either way.
  if (U_FAILURE(status)) return integerText(value);
  icu::UnicodeString text;
  formatter.format(static_cast<int64_t>(value), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string ordinalText(std::int64_t value) { return ordinalText(value, DeviceRegion::localeIdentifier()); }

}  // namespace platform::foundation
