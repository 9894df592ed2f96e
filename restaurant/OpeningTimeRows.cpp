/*
 * Turns a week of opening times into the texts and colours of seven weekday rows. Delivery and
 * collection records are first copied into the same OpeningWeek, so one rule words both. fill
 * writes the texts before the colours, because the colours are chosen from the texts. All the
 * arrays run Monday first, and an index must mean the same day in each of them.
 */
#include "restaurant/OpeningTimeRows.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "ui/Theme.h"

namespace yumbora {

namespace {

// Lower case to match todaysWeekdayName, and in the same order as the rows of openingFieldsOf.
constexpr std::array<std::string_view, 7> kOpeningWeekdays{"monday", "tuesday",  "wednesday", "thursday",
                                                           "friday", "saturday", "sunday"};

// The fields of one weekday in either record type, as member pointers.
template <class Record>
struct OpeningFields {
  const std::string Record::*firstOpen;
  const std::string Record::*firstClose;
  const std::string Record::*secondOpen;
  const std::string Record::*secondClose;
  const std::string Record::*status;
};

// Both record types must name their fields alike; one that lacks a field fails to compile.
template <class R>
constexpr std::array<OpeningFields<R>, 7> openingFieldsOf() {
  return {{
      {&R::mondayFirstOpentime, &R::mondayFirstClosetime, &R::mondaySecondOpentime, &R::mondaySecondClosetime,
       &R::mondayStatus},
      {&R::tuesdayFirstOpentime, &R::tuesdayFirstClosetime, &R::tuesdaySecondOpentime, &R::tuesdaySecondClosetime,
       &R::tuesdayStatus},
      {&R::wednesdayFirstOpentime, &R::wednesdayFirstClosetime, &R::wednesdaySecondOpentime,
       &R::wednesdaySecondClosetime, &R::wednesdayStatus},
      {&R::thursdayFirstOpentime, &R::thursdayFirstClosetime, &R::thursdaySecondOpentime, &R::thursdaySecondClosetime,
       &R::thursdayStatus},
      {&R::fridayFirstOpentime, &R::fridayFirstClosetime, &R::fridaySecondOpentime, &R::fridaySecondClosetime,
       &R::fridayStatus},
      {&R::saturdayFirstOpentime, &R::saturdayFirstClosetime, &R::saturdaySecondOpentime, &R::saturdaySecondClosetime,
       &R::saturdayStatus},
      {&R::sundayFirstOpentime, &R::sundayFirstClosetime, &R::sundaySecondOpentime, &R::sundaySecondClosetime,
       &R::sundayStatus},
  }};
}

template <class R>
OpeningWeek weekOf(const R& record) {
  OpeningWeek week;
  const auto fields = openingFieldsOf<R>();
  // Filled by position, so the values must follow the member order of OpeningDay. The strings are
  // copied, and the week does not depend on the record afterwards.
  for (std::size_t i = 0; i < week.size(); ++i)
    week[i] = {record.*fields[i].firstOpen, record.*fields[i].firstClose, record.*fields[i].secondOpen,
               record.*fields[i].secondClose, record.*fields[i].status};
  return week;
}

}  // namespace

std::string todaysWeekdayName() {
  // "EEEE" is the full weekday name, "Monday" in this locale, which is lower-cased for the
  // comparisons.
  platform::foundation::DateFormatter formatter("EEEE");
  formatter.setLocale("en_US_POSIX");
  return platform::foundation::text::lowercased(formatter.string(platform::foundation::Date::now()));
}

OpeningWeek deliveryWeek(const RestaurantDetailModel& restaurant) { return weekOf(restaurant); }
OpeningWeek collectionWeek(const PickupTiming& timing) { return weekOf(timing); }

bool isUnsetOpeningTime(const std::string& time) { return time.empty() || time == "12:00 PM"; }

std::string openingRowText(const OpeningDay& day) {
  if (platform::foundation::text::lowercased(day.status) == "close") return "Closed";
  // One set end makes a period present. This keeps a real noon opening: "12:00 PM" to "03:00 PM"
  // counts through its closing time.
  bool firstPresent = !isUnsetOpeningTime(day.firstOpen) || !isUnsetOpeningTime(day.firstClose);
  bool secondPresent = !isUnsetOpeningTime(day.secondOpen) || !isUnsetOpeningTime(day.secondClose);
  if (!firstPresent && !secondPresent) return "Closed";
  std::string first = day.firstOpen + " - " + day.firstClose;
  std::string second = day.secondOpen + " - " + day.secondClose;
  // At least one period is present from here on, so a missing first means there is a second.
  if (!firstPresent) return second;
  if (!secondPresent) return first;
  return first + ", " + second;
}

std::vector<std::string> openingTimeRanges(const std::string& hours) {
  std::vector<std::string> ranges;
  // For "05:00 PM - 11:00 PM, 06:00 PM - 10:00 PM" the separator is at 19: the first range is 0 to
  // 19, the next search starts at 21 and runs to the end. Text without a separator, such as
  // "Closed", is one range; empty text gives none.
  for (std::size_t start = 0; start < hours.size();) {
    const auto comma = hours.find(", ", start);
    const auto end = comma == std::string::npos ? hours.size() : comma;
    // Skips the empty piece that a leading or doubled separator would leave.
    if (end > start) ranges.push_back(hours.substr(start, end - start));
    start = comma == std::string::npos ? hours.size() : comma + 2;
  }
  return ranges;
}

OpeningTimeRows OpeningTimeRows::empty(const platform::ui::Color& initial) {
  OpeningTimeRows rows;
  rows.timeColors.fill(initial);
  rows.titleColors.fill(initial);
  return rows;
}

void OpeningTimeRows::fill(const OpeningWeek& week, std::string_view today) {
  for (std::size_t i = 0; i < week.size(); ++i) texts[i] = openingRowText(week[i]);
  setDayColors(today);
}

// `today` must be in lower case; if it matches no weekday, no row turns green.
void OpeningTimeRows::setDayColors(std::string_view today) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    platform::ui::Color color = platform::ui::colors::black;
    // Tested before today, so a closed today takes the main colour and not green. The comparison
    // relies on the exact word openingRowText returns.
    if (texts[i] == "Closed")
      color = theme::mainColor();
    else if (kOpeningWeekdays[i] == today)
      color = platform::ui::colors::green;
    timeColors[i] = titleColors[i] = color;
  }
}

}  // namespace yumbora
