/*
 * Turns booking times written as text into minutes after midnight and groups them by part of the
 * day. bookingTimeMinutes does the reading, timesInRange and slotSections compare its results, and
 * the slot texts themselves pass through unchanged. The table from mealPeriods supplies both
 * titles and bounds, and its order is the order of the sections.
 */
#include "reservations/BookingSlotSections.h"

#include <cstdlib>
#include <limits>

#include "platform/foundation/DateFormatter.h"

namespace yumbora {

namespace {

std::string trimmedSlot(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

platform::foundation::DateFormatter clockFormatter(const char* pattern) {
  auto formatter = platform::foundation::DateFormatter::posix(pattern);
  // Parsing in GMT makes the seconds since 1970 line up with the clock time as written;
  // minutesWith relies on that.
  formatter.setTimeZone("GMT");
  return formatter;
}

// Read many times per drawing of the sections, so each thread keeps its two formatters.
std::optional<int> minutesWith(bool twelveHour, const std::string& text) {
  thread_local auto twelve = clockFormatter("hh:mm a");
  thread_local auto twentyFour = clockFormatter("HH:mm");
  auto date = (twelveHour ? twelve : twentyFour).date(text);
  if (!date) return std::nullopt;
  auto seconds = static_cast<long long>(date->timeIntervalSince1970());
  // The second modulo keeps a moment before 1970 in range: -3600 seconds becomes 82800, which is
  // 1380 minutes or 23:00.
  long long ofDay = ((seconds % 86400) + 86400) % 86400;
  return static_cast<int>(ofDay / 60);
}

}  // namespace

const std::vector<MealPeriod>& mealPeriods() {
  static const std::vector<MealPeriod> periods{{"Morning", "12:00 AM", "11:45 AM"},
                                               {"Lunch", "12:00 PM", "4:45 PM"},
                                               {"Evening", "5:00 PM", "7:45 PM"},
                                               {"Dinner", "8:00 PM", "11:30 PM"}};
  return periods;
}

std::optional<int> bookingTimeMinutes(const std::string& slot) {
  const auto text = trimmedSlot(slot);
  if (auto twelveHour = minutesWith(true, text)) return twelveHour;
  return minutesWith(false, text);
}

std::vector<std::string> timesInRange(const std::vector<std::string>& slots, const std::string& firstTime,
                                      const std::string& lastTime) {
  auto first = bookingTimeMinutes(firstTime);
  auto last = bookingTimeMinutes(lastTime);
  std::vector<std::string> kept;
  // An unreadable bound yields an empty list; an unreadable slot is merely left out, where
  // slotSections keeps it.
  if (!first || !last) return kept;
  for (const auto& slot : slots)
    if (auto at = bookingTimeMinutes(slot); at && *at >= *first && *at <= *last) kept.push_back(slot);
  return kept;
}

std::vector<SlotSection> slotSections(const std::vector<std::string>& slots) {
  const auto& periods = mealPeriods();
  std::vector<SlotSection> sections;
  for (const auto& period : periods) sections.push_back({period.title, {}});
  for (const auto& slot : slots) {
    std::size_t chosen = periods.size() - 1;
    if (auto at = bookingTimeMinutes(slot)) {
      int nearest = std::numeric_limits<int>::max();
      for (std::size_t i = 0; i < periods.size(); ++i) {
        // Both bounds are dereferenced directly, so each time in the table has to stay readable by
        // bookingTimeMinutes.
        const int first = *bookingTimeMinutes(periods[i].firstTime);
        const int last = *bookingTimeMinutes(periods[i].lastTime);
        // Minutes outside the period, 0 inside it. 11:50 AM is 710: 5 past Morning's 705 and 10
        // before Lunch's 720, so Morning wins.
        const int distance = *at < first ? first - *at : *at > last ? *at - last : 0;
        if (distance < nearest) {
          nearest = distance;
          chosen = i;
        }
      }
    }
    sections[chosen].slots.push_back(slot);
  }
  // Empty sections go only now, because chosen indexes sections by position in the table.
  std::erase_if(sections, [](const SlotSection& section) { return section.slots.empty(); });
  return sections;
}

}  // namespace yumbora
