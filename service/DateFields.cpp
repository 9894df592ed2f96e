/*
 * Turns fixed-width date and time texts into calendar days or minutes, and gives nothing for a
 * text of another shape. Each date parser checks the length and the separators first, reads its
 * parts with digitsAt(), and leaves it to calendarDay() to decide whether the day exists. Failed
 * parts travel as empty optionals, so the parsers need no checks of their own between these steps.
 * No state is shared.
 */
#include "service/DateFields.h"

#include <array>

namespace standin::date_fields {

namespace {

// The number the `count` digits at `at` write; nothing unless every one of them is a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  // The callers ask for at most four digits, so the value cannot overflow an int.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<std::chrono::sys_days> calendarDay(std::optional<int> year, std::optional<int> month,
                                                 std::optional<int> day) {
  if (!year || !month || !day || *year == 0) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                   std::chrono::day(static_cast<unsigned>(*day))};
  // Refuses what the digits alone allow: month 13, day 0, or 29 February 2027, while 29 February
  // 2028 passes. It must come before the conversion to sys_days, which does not reject such dates.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

}  // namespace

std::optional<std::chrono::sys_days> isoDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return calendarDay(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

std::optional<std::chrono::sys_days> dayMonthYear(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  return calendarDay(digitsAt(text, 6, 4), digitsAt(text, 3, 2), digitsAt(text, 0, 2));
}

std::optional<std::chrono::sys_days> dayMonthNameYear(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (text.size() != 11 || text[2] != '-' || text[6] != '-') return std::nullopt;
  // Stays empty for an unknown abbreviation, which calendarDay() then refuses. The match is
  // case-sensitive: "Jan" is a month, "JAN" is not.
  std::optional<int> month;
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (text.substr(3, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
  return calendarDay(digitsAt(text, 7, 4), month, digitsAt(text, 0, 2));
}

std::optional<int> clockMinutes(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ' ') return std::nullopt;
  auto hour = digitsAt(text, 0, 2);
  auto minute = digitsAt(text, 3, 2);
  const auto marker = text.substr(6);
  const bool morning = marker == "AM" || marker == "am";
  const bool afternoon = marker == "PM" || marker == "pm";
  if (!hour || !minute || *hour < 1 || *hour > 12 || *minute > 59 || (!morning && !afternoon)) return std::nullopt;
  // Hour 12 wraps to 0 before the afternoon's 12 hours are added. "07:30 PM" gives (7 + 12) * 60 +
  // 30 = 1170, "12:05 AM" gives 5 and "12:00 PM" gives 720.
  return (*hour % 12 + (afternoon ? 12 : 0)) * 60 + *minute;
}

std::string weekdayName(std::chrono::sys_days day) {
  static constexpr std::array<const char*, 7> kNames{"sunday",   "monday", "tuesday", "wednesday",
                                                     "thursday", "friday", "saturday"};
  // c_encoding() counts from Sunday as 0, so the names must start with sunday.
  return kNames[std::chrono::weekday(day).c_encoding()];
}

// Both bounds belong to the range: from "2027-01-19" to "2027-01-19" lets in exactly that day.
bool withinDays(std::chrono::sys_days day, std::string_view from, std::string_view to) {
  if (!from.empty()) {
    auto first = isoDay(from);
    if (!first || day < *first) return false;
  }
  if (!to.empty()) {
    auto last = isoDay(to);
    if (!last || day > *last) return false;
  }
  return true;
}

}  // namespace standin::date_fields
