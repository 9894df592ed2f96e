#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

#include "platform/foundation/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace platform::foundation {

struct DateComponents {
  int year = 0;
  int month = 0;  // 1 = January
  int day = 0;    // day of the month, from 1
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday
};

// The Gregorian calendar in a time zone: the parts of a moment as a person
// there reads them, and day and month arithmetic that keeps the wall-clock time
// (a day added across a clock change is 23 or 25 hours long).
class Calendar {
public:
  // The device's time zone (DeviceRegion) at the moment of the call.
  static Calendar current();
  explicit Calendar(std::string_view timeZoneIdentifier);
  ~Calendar();
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);

  const std::string& timeZoneIdentifier() const { return timeZone_; }

  DateComponents components(Date date) const;
  int weekday(Date date) const { return components(date).weekday; }
  int day(Date date) const { return components(date).day; }
  int hour(Date date) const { return components(date).hour; }
  int minute(Date date) const { return components(date).minute; }

  // Midnight at the start of the date's day (the first moment of the day when
  // midnight is skipped by a clock change).
  Date startOfDay(Date date) const;
  bool isDate(Date date, Date inSameDayAs) const;
  bool isDateInToday(Date date) const;

  Date addingDays(std::int64_t days, Date date) const;
  // A month with fewer days ends the result on its last day (31 January plus
  // one month is 28 or 29 February).
  Date addingMonths(std::int64_t months, Date date) const;
  Date addingMinutes(std::int64_t minutes, Date date) const;
  // The same day at the given wall-clock time.
  Date bySettingTime(int hour, int minute, int second, Date date) const;

private:
  std::unique_ptr<icu::Calendar> at(Date date) const;

  std::string timeZone_;
  std::unique_ptr<icu::Calendar> prototype_;
};

}  // namespace platform::foundation
