/*
 * Checks dates from text to moment and back: pattern formatters, ISO 8601 texts, calendar
 * arithmetic, and the region and clock they rely on. Most tests are tables whose moments enter
 * through `utc` and leave as UTC text, so an expected value shows the zone's offset directly.
 * Formatter tests run in a fixed British region and calendar tests name their zone, so the
 * machine's own settings do not matter. Region and clock overrides are scoped objects that end
 * with their block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DateISO8601.h"
#include "platform/foundation/DateRegion.h"

using namespace platform::foundation;

namespace date_tests {

// Throws on text that cannot be read, so a mistyped moment fails the test instead of passing as
// some other date.
Date utc(const char* iso) { return parseISO8601(iso).value(); }

// Turns a failed read into a plain word, so tables can list failures and dates in one text column.
std::string isoOf(std::optional<Date> date) { return date ? iso8601Text(*date) : "nothing"; }

class DateTest : public ::testing::Test {
protected:
  // Built anew for each test, before its body runs, and undone after it.
  ScopedDeviceRegion region{"en_GB", "Europe/London"};
};

TEST_F(DateTest, WritesDevicePatternsInEnglishGB) {
  struct Case {
    const char* moment;
    const char* pattern;
    const char* expected;
  };
  // Text in single quotes is copied as it stands, so the "nd" is part of the pattern and not
  // worked out from the day. The July row shows the zone at work: 12:00 UTC is written as 13:00
  // BST.
  const std::vector<Case> cases = {
      {"2024-03-02T14:05:09Z", "yyyy-MM-dd'T'HH:mm:ss", "2024-03-02T14:05:09"},
      {"2024-03-02T14:05:09Z", "dd'nd' MMM yyyy", "02nd Mar 2024"},
      {"2024-03-02T14:05:09Z", "EEEE", "Saturday"},
      {"2024-03-02T14:05:09Z", "EEE dd'nd' MMM 'at' HH:mm", "Sat 02nd Mar at 14:05"},
      {"2024-03-02T14:05:09Z", "hh:mm a", "02:05 pm"},
      {"2024-03-02T14:05:09Z", "dd-MMM-yyyy", "02-Mar-2024"},
      {"2024-03-02T14:05:09Z", "MMM, yyyy", "Mar, 2024"},
      {"2024-03-02T14:05:09Z", "dd/MM/yyyy", "02/03/2024"},
      {"2024-03-02T14:05:09Z", "MM/dd/yyyy", "03/02/2024"},
      {"2024-03-02T14:05:09Z", "d MMMM yyy", "2 March 2024"},
      {"2024-09-10T08:00:00Z", "dd MMM yyyy", "10 Sept 2024"},  // en_GB's short September
      {"2024-07-01T12:00:00Z", "HH:mm zzz", "13:00 BST"},
      {"2024-12-01T00:30:00Z", "hh:mm a", "12:30 am"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateFormatter(c.pattern).string(utc(c.moment)), c.expected) << c.pattern << " at " << c.moment;
  }
}

TEST_F(DateTest, PosixFormatterIgnoresTheDeviceLanguage) {
  // Overrides the fixture's British region until the end of this test. The first expectation
  // proves the French region is in force, so the English one after it means something.
  ScopedDeviceRegion french("fr_FR", "Europe/Paris");
  const Date moment = utc("2024-09-10T20:05:00Z");
  EXPECT_EQ(DateFormatter("EEEE dd MMM").string(moment), "mardi 10 sept.");
  auto posix = DateFormatter::posix("EEEE dd MMM hh:mm a");
  // Without this the moment would be written in Paris time, as 10:05 PM.
  posix.setTimeZone("UTC");
  EXPECT_EQ(posix.string(moment), "Tuesday 10 Sep 08:05 PM");
  // The weekday must fit the year that is filled in: 10 September was a Tuesday in 2024 but a
  // Sunday in 2000.
  EXPECT_EQ(isoOf(posix.date("Sunday 10 Sep 08:05 PM")), "2000-09-10T20:05:00Z")
      << "the year the pattern lacks comes from 2000";
}

TEST_F(DateTest, ReadsOnlyTextsThatMatchTheWholePattern) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* expected;  // ISO text in UTC, or "nothing"
  };
  // Text without a zone is read as London time, so midnight on 15 June is 23:00 UTC the day
  // before. Impossible dates are refused rather than rolled over, and so is anything left after
  // the pattern, even one space. A pattern with only a time lands on 1 January 2000. The .250 row
  // expects whole seconds because the ISO text leaves the fraction out; the next test checks it.
  const std::vector<Case> cases = {
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-03-02T10:00:00", "2024-03-02T10:00:00Z"},
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-07-02T10:00:00", "2024-07-02T09:00:00Z"},  // London summer time
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-03-02T10:00:00.000Z", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-03-02", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-02-30T10:00:00", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss", "2024-13-01T10:00:00", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss", "", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss", "yesterday", "nothing"},
      {"yyyy-MM-dd", "2024-02-29", "2024-02-29T00:00:00Z"},
      {"yyyy-MM-dd", "2023-02-29", "nothing"},
      {"yyyy-MM-dd", "2024-06-15", "2024-06-14T23:00:00Z"},
      {"yyyy-MM-dd", "2024-06-15 ", "nothing"},
      {"dd-MMM-yyyy", "05-Dec-2026", "2026-12-05T00:00:00Z"},
      {"dd-MMM-yyyy", "05-Foo-2026", "nothing"},
      {"hh:mm a", "09:30 pm", "2000-01-01T21:30:00Z"},
      {"hh:mm a", "09:30 PM", "2000-01-01T21:30:00Z"},
      {"HH:mm", "10:30", "2000-01-01T10:30:00Z"},
      {"HH:mm", "25:00", "nothing"},
      {"yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2024-07-01T12:00:00.250+0200", "2024-07-01T10:00:00Z"},
      {"yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ", "2026-12-05T14:30:00.000000Z", "2026-12-05T14:30:00Z"},
      {"yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ", "2026-12-05T14:30:00.000000", "nothing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isoOf(DateFormatter(c.pattern).date(c.text)), c.expected) << c.pattern << " reading '" << c.text << "'";
  }
}

TEST_F(DateTest, ReadingKeepsFractionsAndTheTextsZone) {
  const auto read = DateFormatter("yyyy-MM-dd'T'HH:mm:ss.SSSZ").date("2024-07-01T12:00:00.250+0200");
  ASSERT_TRUE(read);
  // The text's own +0200 wins over the London region: 12:00 less two hours is 10:00 UTC, plus the
  // quarter second.
  EXPECT_DOUBLE_EQ(read->timeIntervalSince1970(), utc("2024-07-01T10:00:00Z").timeIntervalSince1970() + 0.25);
}

TEST_F(DateTest, LondonClockChanges) {
  const DateFormatter local("yyyy-MM-dd HH:mm:ss");
  struct Written {
    const char* moment;
    const char* expected;
  };
  // Each pair is one second apart. In March the clock jumps from 00:59:59 to 02:00:00; in October
  // it falls from 01:59:59 back to 01:00:00.
  const std::vector<Written> written = {
      {"2024-03-31T00:59:59Z", "2024-03-31 00:59:59"},
      {"2024-03-31T01:00:00Z", "2024-03-31 02:00:00"},
      {"2024-10-27T00:59:59Z", "2024-10-27 01:59:59"},
      {"2024-10-27T01:00:00Z", "2024-10-27 01:00:00"},
  };
  for (const auto& c : written) EXPECT_EQ(local.string(utc(c.moment)), c.expected) << c.moment;

  // 01:30 on the last Sunday of March never happens in London; the platform reads nothing.
  EXPECT_EQ(isoOf(local.date("2024-03-31 01:30:00")), "nothing");
  // 01:30 on the last Sunday of October happens twice; the later (GMT) one is taken.
  EXPECT_EQ(isoOf(local.date("2024-10-27 01:30:00")), "2024-10-27T01:30:00Z");
}

TEST_F(DateTest, InvalidInputsNeverCrash) {
  DateFormatter meaningless("yyyy-MM-dd jjj");
  // The letters jjj write nothing, but the rest of the pattern still works, which leaves the space
  // at the end. Reading with such a pattern gives no date, even for the text it has just written.
  EXPECT_EQ(meaningless.string(utc("2024-03-02T10:00:00Z")), "2024-03-02 ");
  EXPECT_EQ(meaningless.date("2024-03-02 "), std::nullopt);
  DateFormatter unknownZone("HH:mm");
  unknownZone.setTimeZone("Mars/Olympus");
  EXPECT_EQ(unknownZone.string(utc("2024-07-01T12:00:00Z")), "12:00") << "an unknown zone acts as GMT";
  // The last byte is not valid UTF-8.
  EXPECT_EQ(DateFormatter("yyyy").date("2024\xFF"), std::nullopt);
  // A moment that is not a number, or one too far away for any calendar, is written as empty text.
  EXPECT_EQ(DateFormatter("yyyy").string(Date(std::nan(""))), "");
  EXPECT_EQ(DateFormatter("yyyy").string(Date(1e300)), "");
}

TEST_F(DateTest, SettingsChangeTheOutput) {
  DateFormatter formatter("EEEE HH:mm");
  const Date moment = utc("2024-07-01T12:00:00Z");
  EXPECT_EQ(formatter.string(moment), "Monday 13:00");
  // One formatter is changed step by step, and each setting leaves the others alone: 12:00 UTC
  // becomes 17:30 at +5:30, and that time stays when the language turns German.
  formatter.setTimeZone("Asia/Kolkata");
  EXPECT_EQ(formatter.string(moment), "Monday 17:30");
  formatter.setLocale("de_DE");
  EXPECT_EQ(formatter.string(moment), "Montag 17:30");
  formatter.setDateFormat("yyyy");
  EXPECT_EQ(formatter.string(moment), "2024");
}

TEST(DeviceRegionTest, EnvironmentAndDefaults) {
  const char* savedLocale = std::getenv("YUMBORA_LOCALE");
  const char* savedZone = std::getenv("YUMBORA_TIMEZONE");
  // Copied before the variables are changed, since the pointers from `getenv` may not survive
  // that.
  const std::optional<std::string> keptLocale = savedLocale ? std::optional<std::string>(savedLocale) : std::nullopt;
  const std::optional<std::string> keptZone = savedZone ? std::optional<std::string>(savedZone) : std::nullopt;

  unsetenv("YUMBORA_LOCALE");
  unsetenv("YUMBORA_TIMEZONE");
  EXPECT_EQ(DeviceRegion::localeIdentifier(), "en_GB");
  EXPECT_EQ(DeviceRegion::timeZoneIdentifier(), "Europe/London");
  setenv("YUMBORA_LOCALE", "fr_FR", 1);
  setenv("YUMBORA_TIMEZONE", "Europe/Paris", 1);
  EXPECT_EQ(DeviceRegion::localeIdentifier(), "fr_FR");
  EXPECT_EQ(DeviceRegion::timeZoneIdentifier(), "Europe/Paris");
  {
    // The scoped region takes precedence over the variables set above, and the calendar follows it
    // too. Once the block ends, the variables count again.
    ScopedDeviceRegion region("en_US", "America/New_York");
    EXPECT_EQ(DeviceRegion::localeIdentifier(), "en_US");
    EXPECT_EQ(Calendar::current().timeZoneIdentifier(), "America/New_York");
  }
  EXPECT_EQ(DeviceRegion::localeIdentifier(), "fr_FR");

  // An unset variable is removed again rather than set to empty text. The checks above are all
  // EXPECTs, so a failed one does not keep the test from reaching these restores.
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  restore("YUMBORA_LOCALE", keptLocale);
  restore("YUMBORA_TIMEZONE", keptZone);
}

TEST(DateNow, FollowsTheSettableSource) {
  const double before = static_cast<double>(std::time(nullptr));
  // `std::time` gives whole seconds, so the two clocks can differ by a fraction even when they
  // agree; the margin also allows for a slow run.
  EXPECT_NEAR(Date::now().timeIntervalSince1970(), before, 5);
  {
    ScopedNow now(utc("2024-03-02T10:00:00Z"));
    EXPECT_EQ(isoOf(Date::now()), "2024-03-02T10:00:00Z");
    // The replaced clock stands still, so exactly 90 seconds after 10:00:00 is 10:01:30.
    now.set(Date::now().addingTimeInterval(90));
    EXPECT_EQ(isoOf(Date::now()), "2024-03-02T10:01:30Z");
  }
  EXPECT_NEAR(Date::now().timeIntervalSince1970(), before, 5);
}

TEST(ISO8601, ReadsZonesAndFractions) {
  struct Case {
    const char* text;
    // Seconds since 1970, or nullopt when the text must be refused.
    std::optional<double> seconds;
  };
  // The offset is subtracted: 11:30 at +01:30 and 05:00 at -05 are both 10:00 UTC. A zone is
  // required, a decimal point needs digits after it, and hour 24 is refused. Moments before 1970
  // count below zero.
  const std::vector<Case> cases = {
      {"1970-01-01T00:00:00Z", 0.0},
      {"2024-03-02T10:00:00Z", 1709373600.0},
      {"2024-03-02T10:00:00z", 1709373600.0},
      {"2024-03-02T11:30:00+01:30", 1709373600.0},
      {"2024-03-02T11:30:00+0130", 1709373600.0},
      {"2024-03-02T05:00:00-05", 1709373600.0},
      {"2024-03-02T10:00:00.5Z", 1709373600.5},
      {"2024-03-02T10:00:00.000000Z", 1709373600.0},
      {"1969-12-31T23:59:59Z", -1.0},
      {"2024-02-29T00:00:00Z", 1709164800.0},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-03-02T10:00:00", std::nullopt},
      {"2024-03-02 10:00:00Z", std::nullopt},
      {"2024-03-02T24:00:00Z", std::nullopt},
      {"2024-03-02T10:60:00Z", std::nullopt},
      {"2024-03-02T10:00:00.Z", std::nullopt},
      {"2024-03-02T10:00:00+1", std::nullopt},
      {"2024-03-02T10:00:00Z ", std::nullopt},
      {"24-03-02T10:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = parseISO8601(c.text);
    // Ends the test at the first text that is wrongly read or refused.
    ASSERT_EQ(read.has_value(), c.seconds.has_value()) << c.text;
    if (read) {
      EXPECT_DOUBLE_EQ(read->timeIntervalSince1970(), *c.seconds) << c.text;
    }
  }
}

TEST(ISO8601, WritesTheZonesOffset) {
  const Date moment(1719835200);  // 2024-07-01T12:00:00Z
  // With no zone given the text is in UTC and ends in Z; a named zone writes its offset at that
  // moment, so London in July gets +01:00.
  EXPECT_EQ(iso8601Text(moment), "2024-07-01T12:00:00Z");
  EXPECT_EQ(iso8601Text(moment, "Europe/London"), "2024-07-01T13:00:00+01:00");
  EXPECT_EQ(iso8601Text(moment, "America/New_York"), "2024-07-01T08:00:00-04:00");
}

class CalendarTest : public ::testing::Test {
protected:
  // The zone is given outright, so these tests need no device region.
  Calendar london{"Europe/London"};
};

TEST_F(CalendarTest, ComponentsInTheZone) {
  struct Case {
    const char* moment;
    DateComponents expected;
  };
  // The last number is the weekday, counted from Sunday as 1 to Saturday as 7: 2 March 2024 is a
  // Saturday, hence 7.
  const std::vector<Case> cases = {
      {"2024-03-02T14:05:09Z", {2024, 3, 2, 14, 5, 9, 7}},
      {"2024-07-01T23:30:00Z", {2024, 7, 2, 0, 30, 0, 3}},  // already Tuesday in London
      {"2024-12-31T23:59:59Z", {2024, 12, 31, 23, 59, 59, 3}},
      {"2023-01-01T00:00:00Z", {2023, 1, 1, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const auto parts = london.components(utc(c.moment));
    EXPECT_EQ(parts.year, c.expected.year) << c.moment;
    EXPECT_EQ(parts.month, c.expected.month) << c.moment;
    EXPECT_EQ(parts.day, c.expected.day) << c.moment;
    EXPECT_EQ(parts.hour, c.expected.hour) << c.moment;
    EXPECT_EQ(parts.minute, c.expected.minute) << c.moment;
    EXPECT_EQ(parts.second, c.expected.second) << c.moment;
    EXPECT_EQ(parts.weekday, c.expected.weekday) << c.moment;
  }
}

TEST_F(CalendarTest, StartOfDayAcrossClockChanges) {
  struct Case {
    const char* zone;
    const char* moment;
    const char* start;
  };
  // The offset that counts is the one in force at midnight, not at the moment asked about. On 31
  // March 15:00 UTC is already summer time, yet the day began at 00:00 UTC. On 27 October the day
  // began at 23:00 UTC the evening before and lasts 25 hours.
  const std::vector<Case> cases = {
      {"Europe/London", "2024-03-31T15:00:00Z", "2024-03-31T00:00:00Z"},
      {"Europe/London", "2024-04-01T10:00:00Z", "2024-03-31T23:00:00Z"},
      {"Europe/London", "2024-07-01T23:30:00Z", "2024-07-01T23:00:00Z"},
      {"Europe/London", "2024-10-27T23:00:00Z", "2024-10-26T23:00:00Z"},  // the day began in summer time
      {"Europe/London", "2024-10-28T12:00:00Z", "2024-10-28T00:00:00Z"},
      // Midnight was skipped in São Paulo on 4 November 2018; the day began at 01:00.
      {"America/Sao_Paulo", "2018-11-04T15:00:00Z", "2018-11-04T03:00:00Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iso8601Text(Calendar(c.zone).startOfDay(utc(c.moment))), c.start) << c.zone << " " << c.moment;
  }
}

TEST_F(CalendarTest, ArithmeticKeepsTheWallClock) {
  struct Case {
    const char* name;
    Date result;
    const char* expected;
  };
  // Days and months keep the local time, so the distance in UTC can vary: noon on 30 March plus a
  // day is noon in summer time, 11:00 UTC, only 23 hours later. A day the month lacks falls back
  // to its last, as 31 January does to 29 February. Minutes are counted in real time across the
  // change, so 00:30 plus 90 is 02:00 UTC.
  const std::vector<Case> cases = {
      {"day over spring change", london.addingDays(1, utc("2024-03-30T12:00:00Z")), "2024-03-31T11:00:00Z"},
      {"day over autumn change", london.addingDays(1, utc("2024-10-26T12:00:00Z")), "2024-10-27T13:00:00Z"},
      {"days backwards", london.addingDays(-2, utc("2024-03-01T12:00:00Z")), "2024-02-28T12:00:00Z"},
      {"month to shorter month", london.addingMonths(1, utc("2024-01-31T12:00:00Z")), "2024-02-29T12:00:00Z"},
      {"four months", london.addingMonths(4, utc("2024-01-15T09:00:00Z")), "2024-05-15T08:00:00Z"},
      {"minutes are absolute", london.addingMinutes(90, utc("2024-03-31T00:30:00Z")), "2024-03-31T02:00:00Z"},
      {"setting a time", london.bySettingTime(18, 45, 0, utc("2024-07-01T08:00:00Z")), "2024-07-01T17:45:00Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(iso8601Text(c.result), c.expected) << c.name;
}

TEST_F(CalendarTest, SameDayAndToday) {
  // 23:30 UTC is 00:30 on 2 July in London, while an hour earlier is still 1 July there.
  EXPECT_TRUE(london.isDate(utc("2024-07-01T23:30:00Z"), utc("2024-07-02T12:00:00Z")));
  EXPECT_FALSE(london.isDate(utc("2024-07-01T22:30:00Z"), utc("2024-07-02T12:00:00Z")));
  ScopedNow now(utc("2024-07-02T10:00:00Z"));
  // London's 2 July starts at exactly 23:00 UTC, so that second counts as today and the one before
  // does not. In the UTC calendar the same moment still belongs to 1 July.
  EXPECT_TRUE(london.isDateInToday(utc("2024-07-01T23:00:00Z")));
  EXPECT_FALSE(london.isDateInToday(utc("2024-07-01T22:59:59Z")));
  EXPECT_FALSE(Calendar("UTC").isDateInToday(utc("2024-07-01T23:00:00Z")));
}

}  // namespace date_tests
