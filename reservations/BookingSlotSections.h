#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yumbora {

// A part of the day and its booking times: the first and last time that belong to it, both included.
struct MealPeriod {
  const char* title;
  const char* firstTime;
  const char* lastTime;
};

// "Morning", "Lunch", "Evening" and "Dinner", in the order they show.
const std::vector<MealPeriod>& mealPeriods();

// The minutes after midnight of a booking time: "hh:mm a" as the service writes it (blanks around it allowed),
// or a 24-hour "HH:mm"; read in the POSIX locale whatever the device's.
std::optional<int> bookingTimeMinutes(const std::string& slot);

// The slots of `slots` that lie in the period, in the order given.
std::vector<std::string> timesInRange(const std::vector<std::string>& slots, const std::string& firstTime,
                                      const std::string& lastTime);

struct SlotSection {
  std::string title;
  std::vector<std::string> slots;
  friend bool operator==(const SlotSection&, const SlotSection&) = default;
};

// Every slot in one section, the non-empty sections in period order: a time in a period goes there, a time
// between two periods to the nearer, one after the last to "Dinner", and a text that is no time at all to
// "Dinner" as well, so every time the restaurant offers can be chosen.
std::vector<SlotSection> slotSections(const std::vector<std::string>& slots);

}  // namespace yumbora
