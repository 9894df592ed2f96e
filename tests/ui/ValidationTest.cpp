/*
 * Checks the text rules in Validation, the CharacterSet they use, and InputValidator, which
 * applies a rule to a whole text or to a pending edit. A rule can be checked completely, as for a
 * finished text, or partially, as while typing. The partial check leaves out minimum length,
 * minimum value and format, because further typing may still satisfy them. An edit is first
 * spliced into the current text by UTF-16 units, and the result gets the partial check.
 */
#include "ui/Validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yumbora {
namespace validation_test {

// One text with the expected answer of both checks. Where only the complete one is false, the text
// is unfinished but may still be typed.
struct CheckCase {
  const char* name;
  Validation rule;
  std::string text;
  bool complete;
  bool partial;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter, so a failure shows the case and its text.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

// These helpers set one limit and leave the others at their defaults, which accept any text in the
// cases below, so a failure points at a single rule.
Validation minLength(std::int64_t n) { return Validation{.minimumLength = n}; }
Validation maxLength(std::int64_t n) { return Validation{.maximumLength = n}; }
Validation maxValue(double v) { return Validation{.maximumValue = v}; }
Validation minValue(double v) { return Validation{.minimumValue = v}; }
Validation digitsOnly() { return Validation{.characterSet = CharacterSet::decimalDigits()}; }
Validation pattern(std::string p) { return Validation{.format = std::move(p)}; }

class ValidationCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ValidationCheck, CompleteAndPartial) {
  const auto& c = GetParam();
  EXPECT_EQ(c.rule.validate(c.text, true), c.complete) << "complete";
  EXPECT_EQ(c.rule.validate(c.text, false), c.partial) << "partial";
}

// Lengths count what a reader sees as one character: the family, the thumb, the flag, "é" and "a"
// make five and fit max5. A text that is not a number passes the value limits, so "150abc" passes
// max100; reject letters with a character set. A pattern that cannot be compiled fails the
// complete check and does not throw.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValidationCheck,
    ::testing::Values(
        CheckCase{"defaults", {}, "", true, true}, CheckCase{"defaults", {}, "anything at all 123", true, true},
        CheckCase{"defaults", {}, "🇬🇧", true, true},
        // Minimum length: the complete check only; grapheme clusters count as one.
        CheckCase{"min3", minLength(3), "ab", false, true}, CheckCase{"min3", minLength(3), "abc", true, true},
        CheckCase{"min3", minLength(3), "é👍🏽", false, true},
        CheckCase{"min3", minLength(3), "e\u0301e\u0301e\u0301", true, true},
        // Maximum length: both checks, inclusive.
        CheckCase{"max5", maxLength(5), "abcde", true, true}, CheckCase{"max5", maxLength(5), "abcdef", false, false},
        CheckCase{"max5", maxLength(5), "👨‍👩‍👧‍👦👍🏽🇬🇧éa", true, true},
        // Maximum value: both checks; a text that is not a number skips it.
        CheckCase{"max100", maxValue(100), "150", false, false}, CheckCase{"max100", maxValue(100), "100", true, true},
        CheckCase{"max100", maxValue(100), "100.5", false, false},
        CheckCase{"max100", maxValue(100), "-200", true, true},
        CheckCase{"max100", maxValue(100), "letters", true, true},
        CheckCase{"max100", maxValue(100), "150abc", true, true}, CheckCase{"max100", maxValue(100), "", true, true},
        // Minimum value: the complete check only.
        CheckCase{"min10", minValue(10), "5", false, true}, CheckCase{"min10", minValue(10), "10", true, true},
        CheckCase{"min10", minValue(10), "abc", true, true},
        // Character set: both checks; the empty text has no code points.
        CheckCase{"digits", digitsOnly(), "12a4", false, false}, CheckCase{"digits", digitsOnly(), "1234", true, true},
        CheckCase{"digits", digitsOnly(), "", true, true}, CheckCase{"digits", digitsOnly(), "١٢٣", true, true},
        CheckCase{"chars", Validation{.characterSet = CharacterSet::characters("ab€")}, "ab€ba", true, true},
        CheckCase{"chars", Validation{.characterSet = CharacterSet::characters("ab€")}, "abc", false, false},
        // Format: the complete check only, matched as a whole, case-insensitively.
        CheckCase{"digits+", pattern("[0-9]+"), "", false, true},
        CheckCase{"digits+", pattern("[0-9]+"), "123", true, true},
        CheckCase{"digits+", pattern("[0-9]+"), "123a", false, true},
        CheckCase{"digits+", pattern("[0-9]+"), "a123", false, true},
        CheckCase{"letters", pattern("[a-z]+"), "AbC", true, true},
        CheckCase{"empty-ok", pattern("[0-9]*"), "", true, true},
        // The first match decides: "a" matches at the start but covers only a beginning.
        CheckCase{"alternation", pattern("a|ab"), "ab", false, true},
        CheckCase{"broken pattern", pattern("([0-9"), "12", false, true}));

// The rejected texts break different rules: "5" is too short, "19" is under 20, "501" over 500,
// "12345" too long and "2a" has a letter. "025" has the value 25 and a fitting length, so only the
// format, which wants a first digit from 1 to 9, turns it down.
TEST(Validation, StepsApplyInOrderAndCombine) {
  const Validation rule{.minimumLength = 2,
                        .maximumLength = 4,
                        .maximumValue = 500,
                        .minimumValue = 20,
                        .characterSet = CharacterSet::decimalDigits(),
                        .format = "[1-9][0-9]*"};
  const std::vector<std::pair<std::string, bool>> complete = {
      {"25", true}, {"5", false}, {"19", false}, {"501", false}, {"12345", false}, {"025", false}, {"2a", false}};
  for (const auto& [text, expected] : complete) EXPECT_EQ(rule.validate(text, true), expected) << text;
  // Both pass while typing: "5" can still grow to "50", and the format that "025" breaks is not
  // looked at yet.
  EXPECT_TRUE(rule.validate("5", false));
  EXPECT_TRUE(rule.validate("025", false));
}

TEST(Validation, NumbersFollowTheDeviceLocale) {
  const Validation rule = maxValue(10);
  // en_GB: a decimal point reads as a number; grouping separators do not, so the text skips the value limit.
  EXPECT_FALSE(rule.validate("10.5", true));
  // Accepted although one thousand is above 10, because the limit applies only to a text that
  // reads as a number.
  EXPECT_TRUE(rule.validate("1,000", true));
}

TEST(Validation, CharacterSetMembership) {
  const auto digits = CharacterSet::decimalDigits();
  EXPECT_TRUE(digits.contains(U'0'));
  EXPECT_TRUE(digits.contains(U'9'));
  // '/' and ':' are the direct neighbours of '0' and '9' in ASCII, so these lines catch a range
  // that is off by one.
  EXPECT_FALSE(digits.contains(U'/'));
  EXPECT_FALSE(digits.contains(U':'));
  EXPECT_FALSE(CharacterSet().contains(U'a'));
  // The characters are given out of order, and the emoji needs two UTF-16 units, so membership
  // must go by code point and not depend on the order.
  const auto some = CharacterSet::characters("ca😀");
  EXPECT_TRUE(some.contains(U'😀'));
  EXPECT_TRUE(some.contains(U'a'));
  EXPECT_FALSE(some.contains(U'b'));
}

// An edit as a text field reports it: the replacement, the current text and the range to replace,
// as start and length in UTF-16 units. With ignores set, the replacement is left out and the
// current text is checked.
struct EditCase {
  const char* name;
  std::optional<std::string> replacement;
  std::optional<std::string> current;
  TextRange range;
  bool ignores;
  bool expected;
};

class ValidatorEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ValidatorEdit, BuildsTheCandidateThenChecksPartially) {
  const auto& c = GetParam();
  // No candidate here matches the format "x", so an accepted edit proves that only the partial
  // check ran. That leaves the maximum of 5 to decide.
  const InputValidator validator(Validation{.minimumLength = 3, .maximumLength = 5, .format = "x"});
  EXPECT_EQ(validator.validateEdit(c.replacement, c.current, c.range, c.ignores), c.expected);
}

// Putting "XY" over {1, 2} of "abcde" gives "aXYde", still five. Deleting {2, 2} from seven
// letters leaves five, {2, 1} leaves six. No replacement is not the same as an empty one, which
// would delete all of "abcdef" and pass. Without a current text the edit is accepted, even with
// eight letters. A range outside the text is refused, not clamped.
INSTANTIATE_TEST_SUITE_P(Edits, ValidatorEdit,
                         ::testing::Values(EditCase{"insert to five", "e", "abcd", {4, 0}, false, true},
                                           EditCase{"insert to six", "ef", "abcd", {4, 0}, false, false},
                                           EditCase{"replace keeps five", "XY", "abcde", {1, 2}, false, true},
                                           EditCase{"ignored replacement", "toolong", "abcd", {4, 0}, true, true},
                                           EditCase{"ignored, current too long", "", "abcdef", {0, 6}, true, false},
                                           EditCase{"no replacement", std::nullopt, "abcdef", {0, 6}, false, false},
                                           EditCase{"no current text", "abcdefgh", std::nullopt, {0, 0}, false, true},
                                           EditCase{"delete range", "", "abcdefg", {2, 2}, false, true},
                                           EditCase{"delete too little", "", "abcdefg", {2, 1}, false, false},
                                           // UTF-16 units: the emoji is two units, so {0, 2} removes it whole.
                                           EditCase{"delete emoji", "", "😀abcde", {0, 2}, false, true},
                                           EditCase{"range past the end", "a", "abc", {2, 5}, false, false},
                                           EditCase{"negative range", "a", "abc", {-1, 1}, false, false}));

// Without a rule even the range {9, 9} on a three-letter text is accepted, although the same kind
// of range is refused when there is a rule.
TEST(InputValidator, WithoutRuleAcceptsEverything) {
  const InputValidator validator;
  EXPECT_TRUE(validator.validateText(""));
  EXPECT_TRUE(validator.validateText("whatever"));
  EXPECT_TRUE(validator.validateEdit("x", "abc", {9, 9}, false));
  EXPECT_TRUE(validator.validateEdit(std::nullopt, std::nullopt, {}, true));
}

// "a" fails on length and "a1" on format, two steps the partial check would leave out.
TEST(InputValidator, ValidateTextIsTheCompleteCheck) {
  const InputValidator validator(Validation{.minimumLength = 2, .format = "[a-z]+"});
  EXPECT_FALSE(validator.validateText("a"));
  EXPECT_TRUE(validator.validateText("ab"));
  EXPECT_FALSE(validator.validateText("a1"));
}

// "é" is one unit here and the emoji two, so {1, 2} removes the emoji whole. A start equal to the
// length appends; one past it gives nullopt.
TEST(ReplacingUTF16Range, SplicesByCodeUnits) {
  EXPECT_EQ(replacingUTF16Range("héllo", {1, 1}, "e"), "hello");
  EXPECT_EQ(replacingUTF16Range("a😀b", {1, 2}, ""), "ab");
  EXPECT_EQ(replacingUTF16Range("abc", {3, 0}, "d"), "abcd");
  EXPECT_EQ(replacingUTF16Range("abc", {4, 0}, "d"), std::nullopt);
}

}  // namespace validation_test
}  // namespace yumbora
