#pragma once

// The time texts of chat rows and voice notes.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"

namespace yumbora {

// "Tue 05th Mar at 14:30" in the device's locale and time zone.
std::string chatRowDateText(platform::foundation::Date date);
// A message's "created" as a row's date text. A stamp with a zone is read in it; one without is read as
// device-local time from the text before its first "."; empty when neither reads.
std::string chatRowDateText(std::string_view created);
// The rows' date texts of one answer, as chatRowDateText gives them, with the device's calendar and each
// pattern's formatter made once for all of them rather than once a row. Used for one answer at a time, on one
// thread: the device's zone is read when it is made.
class ChatRowDates {
public:
  ChatRowDates();
  ~ChatRowDates();
  ChatRowDates(const ChatRowDates&) = delete;
  ChatRowDates& operator=(const ChatRowDates&) = delete;

  std::string text(std::string_view created);
  std::string text(platform::foundation::Date date);

private:
  platform::foundation::Calendar calendar_;
  std::map<std::string, platform::foundation::DateFormatter, std::less<>> formatters_;
  std::optional<platform::foundation::DateFormatter> reader_;
};

// "Tue 05th Mar": the date inside the opening message of an order-help chat.
std::string chatOpeningDateText(platform::foundation::Date date);
// A voice note's length or position as "mm:ss" (minutes past 99 keep growing).
std::string voiceNoteTimeText(double seconds);
// The playing position as a share of 100; 0 while the length is unknown or zero.
double voiceNoteProgress(double currentTime, double duration);

}  // namespace yumbora
