#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

namespace platform::foundation {

// Writes and reads dates with a pattern ("yyyy-MM-dd'T'HH:mm:ss", "EEEE",
// "dd'st' MMM yyyy"), a locale and a time zone. A new formatter follows the
// device region (DeviceRegion) and the locale's calendar; posix() gives the one
// for machine formats: en_US_POSIX and the Gregorian calendar.
//
// Reading is strict: the whole text must match the pattern, and fields must be
// in range (no 30 February). Fields the pattern lacks take those of
// 2000-01-01 00:00:00 in the formatter's zone, so "10:30" read with "HH:mm" is
// half past ten on that day. A wall-clock time that a clock change skips reads
// as nothing; one that happens twice reads as the later. An unknown zone
// identifier acts as GMT; pattern letters that mean nothing write nothing, and
// a date that is not finite (or beyond ICU's range) writes "".
// A formatter is used from one thread at a time; make one per use.
class DateFormatter {
public:
  DateFormatter();
  explicit DateFormatter(std::string_view pattern);
  static DateFormatter posix(std::string_view pattern = "");
  ~DateFormatter();
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  void setDateFormat(std::string_view pattern);
  void setLocale(std::string_view identifier);
  void setTimeZone(std::string_view identifier);
  const std::string& dateFormat() const { return pattern_; }
  const std::string& localeIdentifier() const { return locale_; }
  const std::string& timeZoneIdentifier() const { return timeZone_; }

  std::string string(Date date) const;
  std::optional<Date> date(std::string_view text) const;

private:
  struct Engine;
  const Engine* engine() const;

  std::string pattern_;
  std::string locale_;
  std::string timeZone_;
  bool gregorian_ = false;
  mutable std::unique_ptr<Engine> engine_;  // rebuilt after a setting changes
};

}  // namespace platform::foundation
