#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "models/RestaurantRecords.h"
#include "platform/ui/Color.h"

namespace yumbora {

// Today's weekday in lower-case English ("monday" … "sunday"), on the device's calendar and time zone but named
// in the POSIX locale, so a device set to any language finds its day.
std::string todaysWeekdayName();

// One weekday's opening times as the service sends them: two periods and a status.
struct OpeningDay {
  std::string firstOpen;
  std::string firstClose;
  std::string secondOpen;
  std::string secondClose;
  std::string status;
};
using OpeningWeek = std::array<OpeningDay, 7>;  // Monday first

// The delivery times of a restaurant, and its collection times: the same rule reads both.
OpeningWeek deliveryWeek(const RestaurantDetailModel& restaurant);
OpeningWeek collectionWeek(const PickupTiming& timing);

// The service sends "12:00 PM" for a time that is not set.
bool isUnsetOpeningTime(const std::string& time);

// One weekday row: "Closed" when the status reads "close" (in any case) or none of the four times is set;
// otherwise the periods that are present, "open - close", two of them joined by ", ".
std::string openingRowText(const OpeningDay& day);
// The time ranges of an hours text ("05:00 PM - 11:00 PM, 06:00 PM - 10:00 PM" has two), which a line never
// breaks inside.
std::vector<std::string> openingTimeRanges(const std::string& hours);

// The seven weekday rows of the information sheet with their colours: the day texts, and for each day the
// colour of its time and of its name. Every fill writes all seven rows, so nothing of an earlier set stays.
struct OpeningTimeRows {
  static constexpr std::array<const char*, 7> kDayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                        "Friday", "Saturday", "Sunday"};
  std::array<std::string, 7> texts{};
  std::array<platform::ui::Color, 7> timeColors{};
  std::array<platform::ui::Color, 7> titleColors{};

  // All texts empty and every colour `initial`.
  static OpeningTimeRows empty(const platform::ui::Color& initial);

  void fill(const OpeningWeek& week, std::string_view today);
  // A "Closed" row in `closed`, today's row in green, the others in black.
  void setDayColors(std::string_view today);

  friend bool operator==(const OpeningTimeRows&, const OpeningTimeRows&) = default;
};

}  // namespace yumbora
