#pragma once

// The dates and times requests bring, each read in the one form the app writes it and nothing else: every
// digit where a digit goes, no sign, no blank, no character before or after, and a day the calendar has.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace standin::date_fields {

// "2027-01-19", the machine form of a day (an order's "delivery_date").
std::optional<std::chrono::sys_days> isoDay(std::string_view text);
// "19-01-2027" (the day of a restaurant's order times).
std::optional<std::chrono::sys_days> dayMonthYear(std::string_view text);
// "19-Jan-2027", with the English month abbreviations (a table booking's day).
std::optional<std::chrono::sys_days> dayMonthNameYear(std::string_view text);
// "07:30 PM" or "07:30 pm", a time of day on the twelve-hour clock: minutes after midnight.
std::optional<int> clockMinutes(std::string_view text);

// "sunday", "monday"... as the restaurants' records name the days of the week.
std::string weekdayName(std::chrono::sys_days day);
// Whether `day` lies within the stored days `from` and `to` (machine forms, each left open when empty): a bound
// that is no day lets no day in.
bool withinDays(std::chrono::sys_days day, std::string_view from, std::string_view to);

}  // namespace standin::date_fields
