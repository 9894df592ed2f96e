#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

// Date and text helpers many screens share. Dates are read and written in the
// device's locale, calendar and time zone unless a locale is named.
namespace yumbora {

// "st", "nd", "rd" or "th" for the date's day of the month (11 to 19 take "th").
std::string daySuffix(platform::foundation::Date date);
// The same for a day of the month (1...31).
std::string daySuffixOfDay(int day);
// A date pattern with the day's suffix quoted: dd'nd' MMM yyyy for the 2nd.
std::string ordinalDateFormat(platform::foundation::Date date);
std::string dateString(platform::foundation::Date date, std::string_view format,
                       const std::optional<std::string>& localeIdentifier = std::nullopt);
// The text read with one pattern and written with another; nothing when it
// does not match the first.
std::optional<std::string> convertDate(std::string_view text, std::string_view fromFormat, std::string_view toFormat);
// "3rd Mar, 2025" for a text in `fromFormat`; "" when it does not match.
std::string ordinalDisplayDate(std::string_view text, std::string_view fromFormat);
// The text without white space, line breaks and dots at either end.
std::string trimmingWhitespaceAndDots(std::string_view text);

}  // namespace yumbora
