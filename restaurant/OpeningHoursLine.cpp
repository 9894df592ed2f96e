/*
 * Writes today's opening hours into lblTimer. updateOpeningState finds today's row in a table of
 * member pointers, and hoursLineOf reads that day's fields from the restaurant and joins its
 * periods. The names in the table must equal what todaysWeekdayName returns, as a day that finds
 * no row leaves lblTimer unchanged.
 */
#include <array>
#include <string_view>

#include "platform/foundation/Text.h"
#include "restaurant/ExploreMenuViewModel.h"
#include "restaurant/OpeningTimeRows.h"

namespace yumbora {

namespace {

// Member pointers let one rule read any day's fields from whichever record is passed in.
struct MenuOpeningDay {
  std::string_view name;
  const std::string RestaurantDetailModel::*firstOpen;
  const std::string RestaurantDetailModel::*firstClose;
  const std::string RestaurantDetailModel::*secondOpen;
  const std::string RestaurantDetailModel::*secondClose;
  const std::string RestaurantDetailModel::*status;
  bool secondPeriodFirst;  // Friday and Saturday test the second period first
};

using R = RestaurantDetailModel;
// Rows are found by name, so their order is free. The order inside a row is not: the five pointers
// share one type, and the compiler would not notice two of them swapped.
constexpr std::array<MenuOpeningDay, 7> kOpeningDays{{
    {"monday", &R::mondayFirstOpentime, &R::mondayFirstClosetime, &R::mondaySecondOpentime, &R::mondaySecondClosetime,
     &R::mondayStatus, false},
    {"tuesday", &R::tuesdayFirstOpentime, &R::tuesdayFirstClosetime, &R::tuesdaySecondOpentime,
     &R::tuesdaySecondClosetime, &R::tuesdayStatus, false},
    {"wednesday", &R::wednesdayFirstOpentime, &R::wednesdayFirstClosetime, &R::wednesdaySecondOpentime,
     &R::wednesdaySecondClosetime, &R::wednesdayStatus, false},
    {"thursday", &R::thursdayFirstOpentime, &R::thursdayFirstClosetime, &R::thursdaySecondOpentime,
     &R::thursdaySecondClosetime, &R::thursdayStatus, false},
    {"friday", &R::fridayFirstOpentime, &R::fridayFirstClosetime, &R::fridaySecondOpentime, &R::fridaySecondClosetime,
     &R::fridayStatus, true},
    {"saturday", &R::saturdayFirstOpentime, &R::saturdayFirstClosetime, &R::saturdaySecondOpentime,
     &R::saturdaySecondClosetime, &R::saturdayStatus, true},
    {"sunday", &R::sundayFirstOpentime, &R::sundayFirstClosetime, &R::sundaySecondOpentime, &R::sundaySecondClosetime,
     &R::sundayStatus, false},
}};

std::string hoursLineOf(const RestaurantDetailModel& restaurant, const MenuOpeningDay& day) {
  const auto& fo = restaurant.*day.firstOpen;
  const auto& fc = restaurant.*day.firstClose;
  const auto& so = restaurant.*day.secondOpen;
  const auto& sc = restaurant.*day.secondClose;
  // A period is unset only when both its ends are, so "12:00 PM" to "03:00 PM" still counts as a
  // real one.
  bool firstUnset = isUnsetOpeningTime(fo) && isUnsetOpeningTime(fc);
  bool secondUnset = isUnsetOpeningTime(so) && isUnsetOpeningTime(sc);
  auto first = fo + " - " + fc;
  auto second = so + " - " + sc;
  // The order of the tests matters only when both periods are unset: these days then show the
  // first period, the others the second. In all other cases both branches agree.
  if (day.secondPeriodFirst) {
    if (secondUnset) return first;
    if (firstUnset) return second;
  } else {
    if (firstUnset) return second;
    if (secondUnset) return first;
  }
  return first + ", " + second;
}

}  // namespace

void ExploreMenuViewModel::updateOpeningState() {
  auto today = todaysWeekdayName();
  for (const auto& day : kOpeningDays) {
    if (day.name != today) continue;
    const auto& restaurant = restanrantData.get();
    // A closed day returns without writing, so lblTimer keeps its earlier text.
    if (platform::foundation::text::lowercased(restaurant.*day.status) == "close") return;
    lblTimer = hoursLineOf(restaurant, day);
    return;
  }
}

}  // namespace yumbora
