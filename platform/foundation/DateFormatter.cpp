/*
 * Writes and reads dates through ICU objects built on first use. The setters store a setting and
 * drop the built engine, so the next string() or date() call makes one from the current pattern,
 * locale and zone. Both calls start at engine() and give an empty result when it has nothing
 * usable.
 */
#include "platform/foundation/DateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/foundation/DateRegion.h"

namespace platform::foundation {
namespace {

icu::UnicodeString toUnicode(std::string_view text) {
  const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
}

}  // namespace

struct DateFormatter::Engine {
  std::unique_ptr<icu::SimpleDateFormat> format;
  std::unique_ptr<icu::Calendar> defaults;  // 2000-01-01 00:00 in the zone: the base of every read
};

DateFormatter::DateFormatter()
    : locale_(DeviceRegion::localeIdentifier()), timeZone_(DeviceRegion::timeZoneIdentifier()) {}

DateFormatter::DateFormatter(std::string_view pattern) : DateFormatter() { pattern_ = pattern; }

DateFormatter DateFormatter::posix(std::string_view pattern) {
  DateFormatter formatter(pattern);
  formatter.locale_ = "en_US_POSIX";
  formatter.gregorian_ = true;
  return formatter;
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

void DateFormatter::setDateFormat(std::string_view pattern) {
  pattern_ = pattern;
  engine_.reset();
}

void DateFormatter::setLocale(std::string_view identifier) {
  locale_ = identifier;
  engine_.reset();
}

void DateFormatter::setTimeZone(std::string_view identifier) {
  timeZone_ = identifier;
  engine_.reset();
}

const DateFormatter::Engine* DateFormatter::engine() const {
  // A failed build leaves an Engine with no format in place, so later calls return null here and
  // do not try again until a setter clears it.
  if (engine_) return engine_->format ? engine_.get() : nullptr;
  engine_ = std::make_unique<Engine>();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale(locale_.c_str());
  if (gregorian_) locale.setKeywordValue("calendar", "gregorian", status);
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toUnicode(timeZone_)));
  // createInstance() takes ownership of the zone it is given, hence the clone.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone->clone(), locale, status));
  auto format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern_), locale, status);
  if (U_FAILURE(status) || !calendar) return nullptr;
  calendar->setLenient(false);
  // The format keeps its own copy, so the calendar can still be turned into the base date below.
  format->setCalendar(*calendar);
  format->setLenient(false);
  // Drops the current time the calendar was created with, including the milliseconds, which set()
  // leaves alone.
  calendar->clear();
  calendar->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  engine_->defaults = std::move(calendar);
  engine_->format = std::move(format);
  return engine_.get();
}

std::string DateFormatter::string(Date date) const {
  const Engine* ready = engine();
  if (!ready || !std::isfinite(date.timeIntervalSince1970())) return "";
  icu::UnicodeString text;
  ready->format->format(date.timeIntervalSince1970() * kMillisecondsPerSecond, text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  const Engine* ready = engine();
  if (!ready) return std::nullopt;
  const icu::UnicodeString source = toUnicode(text);
  // Parsing writes its fields into the calendar, so it gets a copy and the base stays intact for
  // the next read.
  std::unique_ptr<icu::Calendar> calendar(ready->defaults->clone());
  icu::ParsePosition position(0);
  ready->format->parse(source, *calendar, position);
  // The error index stays at -1 unless parsing failed. The length check refuses leftovers:
  // "10:30x" read with "HH:mm" stops at 5 of 6.
  if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // The strict calendar checks its fields when it works out the moment, so 30 February ends in a
  // failed status here.
  const UDate moment = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date(moment / kMillisecondsPerSecond);
}

}  // namespace platform::foundation
