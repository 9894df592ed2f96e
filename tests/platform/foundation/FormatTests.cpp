/*
 * Pins down the text that format() builds from a printf-like pattern and loosely typed arguments.
 * Most tests fill a table with pairs of produced and expected text and compare them in one loop at
 * the end, so each pattern is already formatted while the table is being built. The groups go from
 * money and integers through text to arguments that do not fit their conversion and patterns that
 * are no conversion at all. Together they require a defined result where printf itself would have
 * undefined behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Format.h"

using platform::foundation::format;

namespace format_tests {

// Stands for an object that %@ can print: it has no conversion to a string, just a description()
// method whose result becomes the text.
struct Described {
  std::string description() const { return "Order #7"; }
};

TEST(Format, MoneyAndNumberPatterns) {
  struct Case {
    std::string got;
    std::string expected;
  };
  const std::string pound = "\xC2\xA3";
  // Width is a minimum and a missing precision after the dot means zero, so "%2.f" pads 5 to " 5"
  // but leaves 150 whole. A negative value that rounds to zero keeps its sign: -0.001 becomes
  // "-0.00".
  const std::vector<Case> cases = {
      {format("%@%.2f", pound, 5.5), pound + "5.50"},
      {format("%@ %.2f", pound, 12.5), pound + " 12.50"},
      {format("-%@ %.2f", pound, 2.0), "-" + pound + " 2.00"},
      {format("%@%.2f", pound, -1.5), pound + "-1.50"},
      {format("%@%.2f", pound, 1234.5), pound + "1234.50"},
      // printf rounds the exact binary value: 2.675 is 2.67499999...
      {format("%.2f", 2.675), "2.67"},
      {format("%.2f", 0.005), "0.01"},
      {format("%.2f", 0.125), "0.12"},  // an exact tie goes to even
      {format("%.2f", 0.375), "0.38"},
      {format("%.2f", -0.0), "-0.00"},
      {format("%.2f", -0.001), "-0.00"},
      {format("%.0f", 0.5), "0"},
      {format("%.0f", 1.5), "2"},
      {format("%.0f", 2.5), "2"},
      {format("%.1f", 3.46), "3.5"},
      {format("%0.2f", 0.5), "0.50"},
      {format("%2.f", 5.0), " 5"},
      {format("%2.f", 150.0), "150"},
      {format("%f", 1.0), "1.000000"},
      {format("%.2f miles", 1.5), "1.50 miles"},
      {format("%.2f km", 0.0), "0.00 km"},
      {format("FLAT %.0f%% OFF", 10.0), "FLAT 10% OFF"},
      {format("Redeem points (%.0f%@ off)", 10.0, "%"), "Redeem points (10% off)"},
      {format("%@%.1f min.", "", 10.0), "10.0 min."},
      {format("%@ (%@ %0.2f)", "Charity", pound, 0.5), "Charity (" + pound + " 0.50)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, IntegerPatterns) {
  struct Case {
    std::string got;
    std::string expected;
  };
  // The sign counts towards the width, so "%02d" turns 5 into "05" but leaves -5 as "-5". The #
  // flag adds 0x to hexadecimal and has no effect on a decimal.
  const std::vector<Case> cases = {
      {format("%02d", 5), "05"},
      {format("%02d", 12), "12"},
      {format("%02d", -5), "-5"},
      {format("%02d:%02d", 0, 7), "00:07"},
      {format("%d", 42), "42"},
      {format("%i", -7), "-7"},
      {format("%ld", 3000000000L), "3000000000"},
      {format("%lld", std::numeric_limits<long long>::min()), "-9223372036854775808"},
      {format("%u", 7u), "7"},
      {format("%x|%X|%o", 255, 255, 8), "ff|FF|10"},
      {format("%5d|%-5d|%+d", 42, 42, 42), "   42|42   |+42"},
      {format("%#d|%#x", 5, 255), "5|0xff"},
      {format("%d %@ free on %d %@", 1, "Cola", 2, "Pizza"), "1 Cola free on 2 Pizza"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, TextConversions) {
  EXPECT_EQ(format("%@", Described{}), "Order #7");
  EXPECT_EQ(format("%s and %@", "fish", std::string("chips")), "fish and chips");
  EXPECT_EQ(format("[%5@]", "\xC2\xA3"), "[    \xC2\xA3]") << "width counts characters";
  EXPECT_EQ(format("[%-4s]", "ab"), "[ab  ]");
  // Precision counts characters too: each one here takes four bytes, so "%.2s" keeps eight of the
  // twelve bytes and never cuts a character in half.
  EXPECT_EQ(format("[%.2s]", "\xF0\x9F\x8D\x95\xF0\x9F\x8D\x95\xF0\x9F\x8D\x95"), "[\xF0\x9F\x8D\x95\xF0\x9F\x8D\x95]");
  EXPECT_EQ(format("100%%"), "100%");
  EXPECT_EQ(format("%@", "50%d"), "50%d") << "an argument is never read as a pattern";
}

TEST(Format, MismatchedOrMissingArgumentsAreDefined) {
  struct Case {
    std::string got;
    std::string expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A floating value given to %d is cut towards zero, held at the 64-bit maximum when too large,
  // and read as 0 when NaN. Text given to a numeric conversion and a missing argument both give
  // nothing, while surplus arguments are ignored.
  const std::vector<Case> cases = {
      {format("%d", 7.9), "7"},
      {format("%d", -7.9), "-7"},
      {format("%d", 1e300), "9223372036854775807"},
      {format("%d", nan), "0"},
      {format("%u", -1.0), "18446744073709551615"},
      {format("%.2f", 3), "3.00"},
      {format("%@", 42), "42"},
      {format("%@", 2.5), "2.5"},
      {format("%@", 5.0), "5"},
      {format("%d", true), "1"},
      {format("%d", "12"), ""},
      {format("%.2f", "1.5"), ""},
      {format("a%db%@c"), "abc"},
      {format("%d", 1, 2), "1"},
      {format("%.2f", nan), "nan"},
      {format("%.2f", -std::numeric_limits<double>::infinity()), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, UnknownOrUnsafeConversionsAreCopied) {
  struct Case {
    std::string pattern;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"%5B%7B", "%5B%7B"},  // percent-encoded text
      {"%n", "%n"},          // never writes through an argument
      {"%*d", "%*d"},         {"%1$@", "%1$@"}, {"50%", "50%"}, {"%", "%"}, {"%99999999999d", "%99999999999d"},
      {"%.5000f", "%.5000f"},
  };
  // The argument 1 is there to be taken, so an unchanged pattern shows that the conversion itself
  // was refused and not that it lacked a value.
  for (const auto& c : cases) EXPECT_EQ(format(c.pattern, 1), c.expected) << c.pattern;
}

}  // namespace format_tests
