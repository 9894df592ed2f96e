/*
 * Checks the conversions between numbers and text in both directions. Writing a double gives the
 * shortest digits that read back to the same value, and parsing accepts a text only as a whole,
 * returning nullopt for stray spaces, signs or trailing characters. The tables concentrate on the
 * ends of the ranges and on the points where the written form changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/DateRegion.h"
#include "platform/foundation/Number.h"

using namespace platform::foundation;

namespace number_tests {

TEST(DoubleText, ShortestRoundTripForms) {
  struct Case {
    double value;
    std::string pointZero;
    std::string bare;
  };
  // Bare differs from the default only in dropping ".0" from whole numbers. The exponent form
  // begins below 0.0001 and above 2^54: 0x1p54 is still written out in full, while 0x1p55 becomes
  // 3.602879701896397e+16.
  const std::vector<Case> cases = {
      {5.0, "5.0", "5"},
      {0.0, "0.0", "0"},
      {-0.0, "-0.0", "-0"},
      {0.1, "0.1", "0.1"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
      {2.25, "2.25", "2.25"},
      {-0.75, "-0.75", "-0.75"},
      {1234.5678, "1234.5678", "1234.5678"},
      {51.5014, "51.5014", "51.5014"},
      {-0.1419, "-0.1419", "-0.1419"},
      {0.0001, "0.0001", "0.0001"},
      {0.00001, "1e-05", "1e-05"},
      {0.0000123, "1.23e-05", "1.23e-05"},
      {1e-7, "1e-07", "1e-07"},
      {1e15, "1000000000000000.0", "1000000000000000"},
      {0x1p54, "18014398509481984.0", "18014398509481984"},
      {0x1p55, "3.602879701896397e+16", "3.602879701896397e+16"},
      {1e20, "1e+20", "1e+20"},
      {5e-324, "5e-324", "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doubleText(c.value), c.pointZero) << c.value;
    EXPECT_EQ(doubleText(c.value, WholeNumberStyle::Bare), c.bare) << c.value;
    // NaN never equals itself, so the round trip is compared for finite values only.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(parseDouble(doubleText(c.value)), c.value) << "reads back exactly: " << c.pointZero;
    }
  }
}

TEST(IntegerText, DecimalForms) {
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(-7), "-7");
  // The lowest value has no positive counterpart in 64 bits, so code that negates first and then
  // writes the digits would overflow here.
  EXPECT_EQ(integerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(ParseInteger, WholeTextOnly) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> expected;
  };
  // One leading sign is allowed, and a value one step outside the 64-bit range gives nullopt
  // instead of being clamped. The literal with the NUL is split because "\02" would be read as a
  // single octal escape; its length 3 keeps the NUL inside the text.
  const std::vector<Case> cases = {
      {"42", 42},
      {"+42", 42},
      {"-7", -7},
      {"-0", 0},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"++5", std::nullopt},
      {" 42", std::nullopt},
      {"42 ", std::nullopt},
      {"42.9", std::nullopt},
      {"4e2", std::nullopt},
      {"0x10", std::nullopt},
      {std::string("4\0"
                   "2",
                   3),
       std::nullopt},
      {"\xD9\xA4\xD9\xA2", std::nullopt},  // Arabic-Indic digits
  };
  for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.expected) << "'" << c.text << "'";
}

TEST(ParseDouble, LocaleIndependentWholeText) {
  struct Case {
    std::string text;
    std::optional<double> expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Unlike integers, a double that is too large is accepted: "1e400" becomes infinity. The pound
  // sign is split from "4.5" because a hex escape takes all hex digits that follow, and the 4
  // would become part of it.
  const std::vector<Case> cases = {
      {"4.50", 4.5},
      {"-3", -3.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"0x1p3", 8.0},
      {"inf", inf},
      {"Infinity", inf},
      {"-INF", -inf},
      {"1e400", inf},
      {"4,50", std::nullopt},
      {" 4.5", std::nullopt},
      {"\t4.5", std::nullopt},
      {"4.5 ", std::nullopt},
      {"\xC2\xA3"
       "4.5",
       std::nullopt},
      {"", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {std::string("4\0"
                   "5",
                   3),
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDouble(c.text), c.expected) << "'" << c.text << "'";
  // Kept out of the table because EXPECT_EQ on two NaN values fails.
  const auto nan = parseDouble("nan");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
  EXPECT_TRUE(std::isnan(parseDouble("NaN").value_or(0)));
}

TEST(ParseDouble, FloatRoundsDirectlyFromText) {
  EXPECT_EQ(parseFloat("0.1"), 0.1f);
  // 16777217 is 2^24 + 1, halfway between two neighbouring floats; the tie goes to the even one,
  // 16777216.
  EXPECT_EQ(parseFloat("16777217"), 16777216.0f);
  EXPECT_EQ(parseFloat(" 1"), std::nullopt);
}

TEST(OrdinalText, EnglishOrdinals) {
  struct Case {
    std::int64_t value;
    std::string expected;
  };
  // The last digit picks the ending, except that 11, 12 and 13 take "th". The exception looks at
  // the last two digits, so 111 is "111th" while 101 is "101st".
  const std::vector<Case> cases = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},    {4, "4th"},   {11, "11th"},
                                   {12, "12th"}, {13, "13th"},   {21, "21st"},  {22, "22nd"}, {23, "23rd"},
                                   {31, "31st"}, {101, "101st"}, {111, "111th"}};
  // Fixes the region while the table runs, because the first call below names no locale; the
  // second passes one explicitly.
  ScopedDeviceRegion region("en_GB", "Europe/London");
  for (const auto& c : cases) {
    EXPECT_EQ(ordinalText(c.value), c.expected);
    EXPECT_EQ(ordinalText(c.value, "en_US"), c.expected);
  }
}

}  // namespace number_tests
