/*
 * Feeds randomly glued text to the text, number, format and date functions and checks relations
 * between their results instead of fixed answers. Cutting is checked by putting the pieces back
 * together, parsing by writing a number out and reading it again, and mapping by asking whether
 * the result is valid UTF-8. Calls whose result is dropped only have to return normally. The tests
 * draw from the fixture's seeded generator, so the order of draws decides which texts a round
 * sees.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DateISO8601.h"
#include "platform/foundation/DateRegion.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

using namespace platform::foundation;

// Texts glued from fragments that stress the parsers: invalid and truncated
// UTF-8, joiners, combining marks, CR LF, conversions and pattern letters. Run
// under the sanitizers, these catch out-of-bounds reads and undefined
// behaviour; the invariants catch lost or duplicated bytes.

namespace text_hostile_input_tests {

// The NUL entry needs its explicit length, because a plain literal would convert to an empty
// string. Neighbours can complete each other: "\xE2\x82" followed by "\x80" forms the valid
// character U+2080.
const std::vector<std::string> kFragments = {
    "a",
    "Z",
    "0",
    "9",
    " ",
    ".",
    "-",
    "+",
    "e",
    "x",
    "%",
    "%@",
    "%d",
    "%.2f",
    "%0",
    "%l",
    "%ll",
    "%-",
    "%99",
    "%.",
    "$",
    "'",
    "''",
    "yyyy",
    "MM",
    "dd",
    "HH",
    "mm",
    "EEEE",
    "a",
    "T",
    ":",
    "Z",
    "\r",
    "\n",
    "\r\n",
    "\t",
    "\xC2\xA3",
    "\xC3\xA9",
    "\xCC\x81",
    "\xE2\x80\x8D",
    "\xF0\x9F\x91\x8D",
    "\xF0\x9F\x8F\xBD",
    "\xF0\x9F\x87\xAC",
    "\xFF",
    "\xC0\x80",
    "\xE2\x82",
    "\xF0\x9F",
    "\xED\xA0\x80",
    "\x80",
    std::string("\0", 1),
    "inf",
    "nan",
    "0x",
    "\xE3\x80\x80",
    "\xC2\x85",
};

// GoogleTest builds a new fixture for each test, so each one starts again from the same seed and
// does not depend on which tests ran before it.
class HostileInput : public ::testing::Test {
protected:
  std::string randomText() {
    std::uniform_int_distribution<std::size_t> length(0, 12);
    std::uniform_int_distribution<std::size_t> pick(0, kFragments.size() - 1);
    std::string text;
    // The length is drawn once, before the fragments. Zero is possible and gives an empty text.
    for (std::size_t i = length(random_); i > 0; --i) text += kFragments[pick(random_)];
    return text;
  }
  // The upper bound is inclusive despite the parameter's name, since uniform_int_distribution
  // covers a closed range.
  std::size_t randomIndex(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below)(random_); }

  std::mt19937 random_{20240302};
};

TEST_F(HostileInput, CuttingKeepsEveryByte) {
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomText();
    const auto pieces = text::characters(text);
    const std::size_t count = text::characterCount(text);
    ASSERT_EQ(pieces.size(), count);
    // Ranges from 0 to count + 1, so an index at the end and one past it are also tried.
    const std::size_t at = randomIndex(count + 1);
    EXPECT_EQ(text::prefix(text, at) + text::substring(text, at, count), text);
    // The min keeps the unsigned subtraction from wrapping when at is count + 1.
    EXPECT_EQ(text::prefix(text, at) + text::suffix(text, count - std::min(at, count)), text);

    std::string dropped = text;
    text::dropFirstCharacters(dropped, static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(dropped, text::substring(text, at, count));

    std::string removed = text;
    const bool wasRemoved = text::removeCharacter(removed, at);
    EXPECT_EQ(wasRemoved, at < count);
    if (wasRemoved) {
      // The length passed to substring exceeds what is left and relies on being cut to the end of
      // the text.
      EXPECT_EQ(removed, text::prefix(text, at) + text::substring(text, at + 1, count));
      EXPECT_EQ(text::characterAt(text, at), pieces[at]);
    }
  }
}

TEST_F(HostileInput, MappingAndSearchingNeverBreakUTF8) {
  for (int round = 0; round < 1500; ++round) {
    const std::string text = randomText();
    const std::string other = randomText();
    for (const auto& mapped : {text::uppercased(text), text::lowercased(text), text::capitalized(text),
                               text::normalized(text, text::NormalizationForm::KD),
                               text::folded(text, {.caseInsensitive = true, .diacriticInsensitive = true})}) {
      EXPECT_TRUE(text::isValidUTF8(mapped));
    }
    text::localizedCaseInsensitiveContains(text, other);
    text::localizedStandardContains(text, other);
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(text);
    // Trimming may only cut the ends, so the result must occur in the input. An empty result is
    // found at 0.
    EXPECT_NE(text.find(trimmed), std::string::npos);
    std::string joined;
    // The separator is cut by bytes, so it may be half a character or empty.
    const auto pieces = text::split(text, other.substr(0, 2));
    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? other.substr(0, 2) : "") + pieces[i];
    EXPECT_EQ(joined, text);
  }
}

TEST_F(HostileInput, FormattingAndParsingAreDefined) {
  for (int round = 0; round < 3000; ++round) {
    const std::string pattern = randomText();
    const std::string argument = randomText();
    // Conversions may disagree with the argument types or outnumber the arguments.
    format(pattern, argument, 42, -1.5, 7u, argument);
    format(pattern);
    if (const auto number = parseInteger(argument)) {
      EXPECT_EQ(parseInteger(integerText(*number)), number);
    }
    // NaN is the one value unequal to itself and would fail the round trip, so it is skipped.
    if (const auto number = parseDouble(argument); number && *number == *number) {
      EXPECT_EQ(parseDouble(doubleText(*number)), number);
    }
    parseFloat(argument);
    parseISO8601(argument);
  }
}

TEST_F(HostileInput, DatePatternsAndTexts) {
  // Fixes region and time zone for the whole loop, before any formatter is made.
  ScopedDeviceRegion region("en_GB", "Europe/London");
  for (int round = 0; round < 300; ++round) {
    DateFormatter formatter(randomText());
    const std::string written = formatter.string(Date(1709373600));
    EXPECT_TRUE(text::isValidUTF8(written));
    formatter.date(written);
    formatter.date(randomText());
  }
}

}  // namespace text_hostile_input_tests
