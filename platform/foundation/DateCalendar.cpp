/*
 * Does calendar arithmetic on Date values in one time zone using ICU. Each Calendar owns a
 * configured prototype, and at() clones it and sets the moment, so operations change a private
 * copy and never the prototype. Results return to seconds through dateOf().
 */
#include "platform/foundation/DateCalendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <climits>

#include "platform/foundation/DateRegion.h"

namespace platform::foundation {
namespace {

// ICU takes 32-bit amounts, so larger ones are pinned to the limit instead of wrapping:
// 3,000,000,000 becomes 2,147,483,647.
int32_t clampedAmount(std::int64_t amount) {
  return static_cast<int32_t>(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX));
}

Date dateOf(const icu::Calendar& calendar) {
  UErrorCode status = U_ZERO_ERROR;
  const UDate moment = calendar.getTime(status);
  // ICU's 1500 milliseconds become 1.5 seconds, so fractions survive.
  return Date(moment / kMillisecondsPerSecond);
}

}  // namespace

Calendar Calendar::current() { return Calendar(DeviceRegion::timeZoneIdentifier()); }

Calendar::Calendar(std::string_view timeZoneIdentifier) : timeZone_(timeZoneIdentifier) {
  const auto name =
      icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone_.data(), static_cast<int32_t>(timeZone_.size())));
  UErrorCode status = U_ZERO_ERROR;
  // The calendar takes ownership of the time zone. ICU answers an unknown identifier with a zone
  // that behaves as GMT, not with null.
  prototype_ = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(name), status);
  // Proleptic Gregorian, as the platform's calendar is.
  static_cast<icu::GregorianCalendar&>(*prototype_).setGregorianChange(-1e300, status);
}

Calendar::~Calendar() = default;

// Cloned because each Calendar owns its prototype alone.
Calendar::Calendar(const Calendar& other) : timeZone_(other.timeZone_), prototype_(other.prototype_->clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
  if (this != &other) {
    timeZone_ = other.timeZone_;
    prototype_.reset(other.prototype_->clone());
  }
  return *this;
}

std::unique_ptr<icu::Calendar> Calendar::at(Date date) const {
  std::unique_ptr<icu::Calendar> calendar(prototype_->clone());
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(date.timeIntervalSince1970() * kMillisecondsPerSecond, status);
  return calendar;
}

DateComponents Calendar::components(Date date) const {
  const auto calendar = at(date);
  UErrorCode status = U_ZERO_ERROR;
  DateComponents parts;
  // The extended year has no era: 1 BC is 0 and earlier years are negative.
  parts.year = calendar->get(UCAL_EXTENDED_YEAR, status);
  // ICU months start at 0, so January's 0 becomes 1. Weekdays already start at 1, for Sunday.
  parts.month = calendar->get(UCAL_MONTH, status) + 1;
  parts.day = calendar->get(UCAL_DATE, status);
  parts.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
  parts.minute = calendar->get(UCAL_MINUTE, status);
  parts.second = calendar->get(UCAL_SECOND, status);
  parts.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
  return parts;
}

Date Calendar::startOfDay(Date date) const {
  const auto calendar = at(date);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
  const int32_t dayOfYear = calendar->get(UCAL_DAY_OF_YEAR, status);
  // Clearing drops the time of day; the year and day of year alone then name midnight.
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, year);
  calendar->set(UCAL_DAY_OF_YEAR, dayOfYear);
  // A skipped midnight resolves to the first moment after the gap.
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  return dateOf(*calendar);
}

// Compares calendar days in this zone, not elapsed time: 23:59 and 00:01 are two minutes apart yet
// differ.
bool Calendar::isDate(Date date, Date inSameDayAs) const {
  const auto first = components(date);
  const auto second = components(inSameDayAs);
  return first.year == second.year && first.month == second.month && first.day == second.day;
}

bool Calendar::isDateInToday(Date date) const { return isDate(date, Date::now()); }

Date Calendar::addingDays(std::int64_t days, Date date) const {
  const auto calendar = at(date);
  UErrorCode status = U_ZERO_ERROR;
  // Keeps the wall-clock time, so a day across a clock change may last 23 or 25 hours.
  calendar->add(UCAL_DATE, clampedAmount(days), status);
  return dateOf(*calendar);
}

Date Calendar::addingMonths(std::int64_t months, Date date) const {
  const auto calendar = at(date);
  UErrorCode status = U_ZERO_ERROR;
  // A day the target month lacks is pinned to its last: 31 January plus one month gives 28 or 29
  // February.
  calendar->add(UCAL_MONTH, clampedAmount(months), status);
  return dateOf(*calendar);
}

Date Calendar::addingMinutes(std::int64_t minutes, Date date) const {
  // Minutes are elapsed time, so 90 adds 5400 seconds even across a clock change.
  return date.addingTimeInterval(static_cast<double>(minutes) * 60);
}

Date Calendar::bySettingTime(int hour, int minute, int second, Date date) const {
  const auto calendar = at(date);
  // ICU calendars are lenient by default, so hour 24 rolls over to midnight of the next day.
  calendar->set(UCAL_HOUR_OF_DAY, hour);
  calendar->set(UCAL_MINUTE, minute);
  calendar->set(UCAL_SECOND, second);
  calendar->set(UCAL_MILLISECOND, 0);
  return dateOf(*calendar);
}

}  // namespace platform::foundation
