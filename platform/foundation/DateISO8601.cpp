/*
 * Converts between dates and ISO 8601 text, with a different route each way. Writing goes through
 * a POSIX DateFormatter, while reading is done by hand: a Reader steps through the text once, each
 * field is checked as it is read, and the first mismatch ends the parse with nothing. The checked
 * fields are then turned into seconds since 1970 by integer day arithmetic, without ICU.
 */
#include "platform/foundation/DateISO8601.h"

#include <cstdint>

#include "platform/foundation/DateFormatter.h"

namespace platform::foundation {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  year -= month <= 2;
  // Rounds down for negative years too. January of year 0000 becomes year -1, which gives era -1
  // and year 399 of that era.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // March is month 0 and February month 11. For 2024-03-02 the day of the year is 1, the day of
  // the era 8767, and the result 5 * 146097 + 8767 - 719468 = 19784.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The month must be 1 to 12, as it indexes the table; parseISO8601() checks it first. February has
// 28 days in 1900 and 29 in 2000.
unsigned daysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

class Reader {
public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool atEnd() const { return at_ == text_.size(); }
  bool take(char expected) {
    if (atEnd() || text_[at_] != expected) return false;
    ++at_;
    return true;
  }
  std::optional<char> peek() const { return atEnd() ? std::nullopt : std::optional<char>(text_[at_]); }
  // Exactly `count` digits.
  std::optional<unsigned> digits(int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
      // Digits read before a failure stay consumed, so callers give up on the whole text.
      if (atEnd() || text_[at_] < '0' || text_[at_] > '9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(text_[at_++] - '0');
    }
    return value;
  }
  // Reads as many digits as there are: "25" gives 2 * 0.1 + 5 * 0.01. It returns 0 for no digits
  // as well, so the caller compares positions to tell the two apart.
  double fraction() {
    double value = 0;
    double scale = 0.1;
    while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
      value += (text_[at_++] - '0') * scale;
      scale /= 10;
    }
    return value;
  }
  std::size_t position() const { return at_; }

private:
  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<int> readZoneOffsetSeconds(Reader& reader) {
  if (reader.take('Z') || reader.take('z')) return 0;
  const auto sign = reader.peek();
  if (sign != '+' && sign != '-') return std::nullopt;
  reader.take(*sign);
  const auto hours = reader.digits(2);
  if (!hours || *hours > 23) return std::nullopt;
  unsigned minutes = 0;
  if (!reader.atEnd()) {
    // The colon may be missing, but once anything follows the hours, two minute digits are
    // required: "+01:" is refused.
    reader.take(':');
    const auto read = reader.digits(2);
    if (!read || *read > 59) return std::nullopt;
    minutes = *read;
  }
  const int offset = static_cast<int>(*hours * 3600 + minutes * 60);
  return *sign == '-' ? -offset : offset;
}

}  // namespace

std::string iso8601Text(Date date, std::string_view timeZoneIdentifier) {
  auto formatter = DateFormatter::posix("yyyy-MM-dd'T'HH:mm:ssXXX");
  formatter.setTimeZone(timeZoneIdentifier);
  return formatter.string(date);
}

std::optional<Date> parseISO8601(std::string_view text) {
  Reader reader(text);
  const auto year = reader.digits(4);
  if (!year || !reader.take('-')) return std::nullopt;
  const auto month = reader.digits(2);
  if (!month || *month < 1 || *month > 12 || !reader.take('-')) return std::nullopt;
  const auto day = reader.digits(2);
  if (!day || *day < 1 || *day > daysInMonth(*year, *month) || !(reader.take('T') || reader.take('t'))) {
    return std::nullopt;
  }
  const auto hour = reader.digits(2);
  if (!hour || *hour > 23 || !reader.take(':')) return std::nullopt;
  const auto minute = reader.digits(2);
  if (!minute || *minute > 59 || !reader.take(':')) return std::nullopt;
  const auto second = reader.digits(2);
  // A leap second, written as 60, is refused.
  if (!second || *second > 59) return std::nullopt;
  double fraction = 0;
  if (reader.take('.')) {
    const auto before = reader.position();
    fraction = reader.fraction();
    if (reader.position() == before) return std::nullopt;
  }
  const auto offset = readZoneOffsetSeconds(reader);
  if (!offset || !reader.atEnd()) return std::nullopt;
  const std::int64_t days = daysFromCivil(*year, *month, *day);
  // The fields are local to the written zone, so the offset is subtracted: 10:00 at +01:00 is
  // 09:00 UTC.
  const std::int64_t seconds = days * 86400 + *hour * 3600 + *minute * 60 + *second - *offset;
  return Date(static_cast<double>(seconds) + fraction);
}

}  // namespace platform::foundation
