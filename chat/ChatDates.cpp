/*
 * Turns dates and playing times into display text. A "created" stamp is parsed to a Date first,
 * and both text overloads then end in one pattern whose quoted day suffix depends on the day of
 * the month. ChatRowDates keeps its calendar and formatters between calls, while the free function
 * for a stamp builds a throwaway one.
 */
#include "chat/ChatDates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DateISO8601.h"

namespace yumbora {

using platform::foundation::Date;

namespace {

std::string rowPattern(const std::string& suffix) { return "EEE dd'" + suffix + "' MMM 'at' HH:mm"; }

}  // namespace

std::string chatRowDateText(Date date) { return dateString(date, rowPattern(daySuffix(date))); }

std::string chatRowDateText(std::string_view created) { return ChatRowDates().text(created); }

ChatRowDates::ChatRowDates() : calendar_(platform::foundation::Calendar::current()) {}
ChatRowDates::~ChatRowDates() = default;

std::string ChatRowDates::text(Date date) {
  const std::string pattern = rowPattern(daySuffixOfDay(calendar_.day(date)));
  // The suffix is part of the pattern, so the pattern serves as the key: days with the same suffix
  // share one formatter.
  auto found = formatters_.find(pattern);
  if (found == formatters_.end())
    found = formatters_.emplace(pattern, platform::foundation::DateFormatter(pattern)).first;
  return found->second.string(date);
}

std::string ChatRowDates::text(std::string_view created) {
  if (auto zoned = platform::foundation::parseISO8601(created)) return text(*zoned);
  // Cuts the fraction, which the pattern below has no field for: "2024-03-05T14:30:00.123" is read
  // as "2024-03-05T14:30:00". Without a "." find gives npos and the whole stamp is kept.
  auto local = created.substr(0, created.find('.'));
  if (!reader_) reader_.emplace("yyyy-MM-dd'T'HH:mm:ss");
  auto date = reader_->date(local);
  return date ? text(*date) : std::string();
}

std::string chatOpeningDateText(Date date) { return dateString(date, "EEE dd'" + daySuffix(date) + "' MMM"); }

std::string voiceNoteTimeText(double seconds) {
  // Must come before the cast, since converting NaN or infinity to an integer is undefined. The
  // cast drops fractions: 75.9 gives "01:15".
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  auto whole = static_cast<long long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

double voiceNoteProgress(double currentTime, double duration) {
  if (!std::isfinite(currentTime) || !std::isfinite(duration) || duration <= 0) return 0;
  // 30 of 120 seconds gives 25; the clamp holds a position slightly past the end at 100.
  return std::clamp(currentTime / duration * 100.0, 0.0, 100.0);
}

}  // namespace yumbora
