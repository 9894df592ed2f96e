#include "chat/ChatDates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DateISO8601.h"

namespace yumbora {

using platform::foundation::Date;

std::string chatRowDateText(Date date) { return dateString(date, "EEE dd'" + daySuffix(date) + "' MMM 'at' HH:mm"); }

std::string chatRowDateText(std::string_view created) {
  if (auto zoned = platform::foundation::parseISO8601(created)) return chatRowDateText(*zoned);
  auto local = created.substr(0, created.find('.'));
  platform::foundation::DateFormatter reader("yyyy-MM-dd'T'HH:mm:ss");
  auto date = reader.date(local);
  return date ? chatRowDateText(*date) : std::string();
}

std::string chatOpeningDateText(Date date) { return dateString(date, "EEE dd'" + daySuffix(date) + "' MMM"); }

std::string voiceNoteTimeText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  auto whole = static_cast<long long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

double voiceNoteProgress(double currentTime, double duration) {
  if (!std::isfinite(currentTime) || !std::isfinite(duration) || duration <= 0) return 0;
  return std::clamp(currentTime / duration * 100.0, 0.0, 100.0);
}

}  // namespace yumbora
