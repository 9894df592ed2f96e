#include "service/LondonTime.h"

#include <chrono>

namespace standin {

namespace {

// 01:00 UTC on the last Sunday of `month` in `year`, in seconds since 1970.
std::int64_t lastSundayOneAm(std::chrono::year year, std::chrono::month month) {
  using namespace std::chrono;
  sys_days day{year / month / std::chrono::last};
  day -= (weekday(day) - Sunday);
  return (sys_seconds(day) + hours(1)).time_since_epoch().count();
}

}  // namespace

std::int64_t londonLocalSeconds(std::int64_t utcSeconds) {
  using namespace std::chrono;
  const auto day = floor<days>(sys_seconds(seconds(utcSeconds)));
  const auto year = year_month_day(day).year();
  const bool summer = utcSeconds >= lastSundayOneAm(year, March) && utcSeconds < lastSundayOneAm(year, October);
  return utcSeconds + (summer ? 3600 : 0);
}

}  // namespace standin
