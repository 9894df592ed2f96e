/*
 * Checks a text against one rule, and works out the text an edit would leave so that it can be
 * checked beforehand. Texts arrive as UTF-8 and become ICU's UTF-16 for number parsing, character
 * lookup, pattern matching and range replacement; only the length is counted on the original. The
 * check stops at the first limit broken: length, then value, characters and format.
 */
#include "ui/Validation.h"

#include <unicode/numfmt.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/foundation/DateRegion.h"
#include "platform/foundation/Text.h"

namespace yumbora {
namespace {

icu::UnicodeString toUnicode(std::string_view text) {
  // ICU lengths are 32-bit, so a longer text is cut at INT32_MAX bytes instead of wrapping
  // negative.
  const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
}

// The whole text as a number in the device locale's plain number format (no grouping, no currency or percent);
// nothing when any part of it is not read.
std::optional<double> numberIn(const icu::UnicodeString& text) {
  if (text.isEmpty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(platform::foundation::DeviceRegion::localeIdentifier().c_str());
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  if (U_FAILURE(status) || !format) return std::nullopt;
  format->setGroupingUsed(false);
  format->setLenient(false);
  icu::Formattable number;
  icu::ParsePosition position(0);
  format->parse(text, number, position);
  // Parsing may stop early without an error, so the end position is compared too: 12a stops at 2
  // of 3 and is no number.
  if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
  const double value = number.getDouble(status);
  if (U_FAILURE(status)) return std::nullopt;
  return value;
}

bool allCodePointsIn(const icu::UnicodeString& text, const CharacterSet& set) {
  // Steps by code point, so a surrogate pair is looked up once, as one character.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (!set.contains(static_cast<char32_t>(text.char32At(i)))) return false;
  }
  return true;
}

bool matchesWhole(const icu::UnicodeString& text, const std::string& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(toUnicode(pattern), UREGEX_CASE_INSENSITIVE, status));
  if (U_FAILURE(status) || !compiled) return false;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
  if (U_FAILURE(status) || !matcher || !matcher->find(status)) return false;
  // The first match found must span the text: [0-9]+ in 12a ends at 2 of 3 and fails.
  return matcher->start(status) == 0 && matcher->end(status) == text.length() && U_SUCCESS(status);
}

}  // namespace

bool Validation::validate(std::string_view text, bool isComplete) const {
  const auto length = static_cast<std::int64_t>(platform::foundation::text::characterCount(text));
  if (isComplete && length < minimumLength) return false;
  if (maximumLength && length > *maximumLength) return false;

  const auto unicode = toUnicode(text);
  // A text that does not read as a number skips both value limits.
  if (const auto number = numberIn(unicode)) {
    if (maximumValue && !(*number <= *maximumValue)) return false;
    // The minimum waits for the complete text: with a minimum of 10, typing 12 passes through 1.
    if (isComplete && minimumValue && !(*minimumValue <= *number)) return false;
  }
  if (characterSet && !allCodePointsIn(unicode, *characterSet)) return false;
  if (!isComplete) return true;
  return !format || matchesWhole(unicode, *format);
}

std::optional<std::string> replacingUTF16Range(std::string_view text, TextRange range, std::string_view replacement) {
  auto unicode = toUnicode(text);
  // Comparing with the room left avoids overflow in location + length, and the check must precede
  // the narrowing casts. In a text of 3 units, location 3 with length 0 passes and appends.
  if (range.location < 0 || range.length < 0 || range.location > unicode.length() ||
      range.length > unicode.length() - range.location) {
    return std::nullopt;
  }
  unicode.replace(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length), toUnicode(replacement));
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

}  // namespace yumbora
