/*
 * Covers the date and text helpers behind displayed dates: English day suffixes, conversion
 * between formats, and trimming of names. The dates come from one helper that parses a day of
 * March 2025, so the expected texts can be written out in full.
 */
#include <gtest/gtest.h>

#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"

namespace yumbora {
namespace date_text_helpers_tests {

using platform::foundation::Date;

Date day(int dayOfMonth) {
  // The day must be 1 to 31, with a zero put before single digits to match dd. Noon keeps the date
  // well away from midnight at either end.
  return *platform::foundation::DateFormatter("yyyy-MM-dd HH:mm")
              .date("2025-03-" + std::string(dayOfMonth < 10 ? "0" : "") + std::to_string(dayOfMonth) + " 12:00");
}

TEST(DateTextHelpersTest, DaySuffixes) {
  struct Case {
    int day;
    const char* suffix;
  };
  // 11, 12 and 13 take "th" although 1, 2 and 3 do not, while 21, 22 and 23 follow their last
  // digit again.
  const Case cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"}, {13, "th"},
                        {19, "th"}, {20, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {31, "st"}};
  for (const auto& c : cases) EXPECT_EQ(daySuffix(day(c.day)), c.suffix) << c.day;
  // The suffix is quoted so the formatter copies it instead of reading its letters as date fields.
  EXPECT_EQ(ordinalDateFormat(day(2)), "dd'nd' MMM yyyy");
  EXPECT_EQ(dateString(day(2), ordinalDateFormat(day(2))), "02nd Mar 2025");
}

TEST(DateTextHelpersTest, DateConversion) {
  EXPECT_EQ(convertDate("2025-03-03 18:30:00", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm"), "03/03/2025 18:30");
  EXPECT_EQ(convertDate("03 March", "yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy"), std::nullopt);
  EXPECT_EQ(ordinalDisplayDate("2025-03-03", "yyyy-MM-dd"), "3rd Mar, 2025");
  EXPECT_EQ(ordinalDisplayDate("2025-03-22", "yyyy-MM-dd"), "22nd Mar, 2025");
  // Unreadable input gives an empty text here, but no value at all from convertDate above.
  EXPECT_EQ(ordinalDisplayDate("03 March", "yyyy-MM-dd"), "");
  EXPECT_EQ(dateString(day(3), "EEEE", std::string("en_US_POSIX")), "Monday");
}

TEST(DateTextHelpersTest, TrimmingWhitespaceAndDots) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Dots and whitespace are trimmed in any mixture from both ends, and inner ones stay. The em
  // space literal is split before "cafe" because c, a, f and e are hex digits and would be read as
  // part of the escape.
  const Case cases[] = {
      {"  ..Pizza place.. \n", "Pizza place"},
      {".\t. a. b .\r\n.", "a. b"},
      {"\xE2\x80\x83"
       "cafe\xC2\xA0",
       "cafe"},
      {" . \n . ", ""},
      {"", ""},
      {"kept", "kept"},
  };
  for (const auto& c : cases) EXPECT_EQ(trimmingWhitespaceAndDots(c.input), c.expected) << c.input;
}

}  // namespace date_text_helpers_tests
}  // namespace yumbora
