/*
 * Formats and converts dates through DateFormatter and Calendar, and trims text. The day suffix
 * rule sits in daySuffixOfDay, which ordinalDateFormat reaches through daySuffix. Text that cannot
 * be parsed gives nullopt or an empty string, depending on the function.
 */
#include "network/DateTextHelpers.h"

#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

namespace yumbora {

using platform::foundation::Calendar;
using platform::foundation::Date;
using platform::foundation::DateFormatter;

std::string daySuffix(Date date) { return daySuffixOfDay(Calendar::current().day(date)); }

std::string daySuffixOfDay(int day) {
  // Must precede the switch, which would give 11, 12 and 13 "st", "nd" and "rd". Beyond it the
  // last digit decides: 21 gives "st", 30 gives "th".
  if (day >= 11 && day <= 19) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// Unquoted, the suffix letters would be read as pattern fields. The pattern suits only dates with
// the same suffix.
std::string ordinalDateFormat(Date date) { return "dd'" + daySuffix(date) + "' MMM yyyy"; }

std::string dateString(Date date, std::string_view format, const std::optional<std::string>& localeIdentifier) {
  DateFormatter formatter(format);
  if (localeIdentifier) formatter.setLocale(*localeIdentifier);
  return formatter.string(date);
}

std::optional<std::string> convertDate(std::string_view text, std::string_view fromFormat, std::string_view toFormat) {
  DateFormatter formatter(fromFormat);
  auto date = formatter.date(text);
  if (!date) return std::nullopt;
  formatter.setDateFormat(toFormat);
  return formatter.string(*date);
}

std::string ordinalDisplayDate(std::string_view text, std::string_view fromFormat) {
  auto date = DateFormatter(fromFormat).date(text);
  if (!date) return "";
  return platform::foundation::ordinalText(Calendar::current().day(*date)) + " " +
         DateFormatter("MMM, yyyy").string(*date);
}

// One test covers both kinds, so mixed ends go too: " . Hi. " becomes "Hi", while "a. b" keeps its
// inner dot.
std::string trimmingWhitespaceAndDots(std::string_view text) {
  return platform::foundation::text::trimmingCharacters(
      text, [](char32_t c) { return c == U'.' || platform::foundation::text::isWhitespaceOrNewline(c); });
}

}  // namespace yumbora
