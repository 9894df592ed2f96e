// The card form's input rules and field check, as tables.
#include <gtest/gtest.h>

#include "basket/cards/CardFormFields.h"
#include "basket/cards/CardFormRules.h"

namespace yumbora {
namespace card_form_rules_tests {

// One row of an input rule's table: the text as the field receives it and the text the rule must
// leave.
struct TextCase {
  const char* name;
  std::string typed;
  std::string kept;
};

// Non-digits go first, then the digits are cut to sixteen and grouped. "4242-4242 4242-4242-42"
// holds eighteen digits, so the last two fall away. A full group gets no trailing blank, as
// "4a2b4c2" giving "4242" shows.
TEST(CardFormRules, TheNumberKeepsSixteenDigitsInGroupsOfFour) {
  const TextCase cases[] = {
      {"typed digits", "4242424242424242", "4242 4242 4242 4242"},
      {"pasted with hyphens and blanks", "4242-4242 4242-4242-42", "4242 4242 4242 4242"},
      {"a part of a number", "42424", "4242 4"},
      {"already grouped", "4242 4242 4242 4242", "4242 4242 4242 4242"},
      {"letters dropped", "4a2b4c2", "4242"},
      {"other scripts' numerals count", "\u0664\u0662", "\u0664\u0662"},
      {"nothing numeric", "abc ", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cardNumberRule(c.typed), c.kept);
    // The rule meets its own output again as typing goes on, so the blanks it inserted must not
    // count as characters or pile up.
    EXPECT_EQ(cardNumberRule(cardNumberRule(c.typed)), c.kept) << "the rule leaves its own result alone";
  }
  EXPECT_EQ(formatCardNumber("12345678"), "1234 5678");
  EXPECT_EQ(formatCardNumber("1234"), "1234");
}

// A slash goes in after the second character once a third one follows, unless it is already there,
// and the result is cut to seven characters. "12345" becomes "12/345", which is six long and
// stays; "12/20256" is eight long and loses its last digit. Two characters get no slash, so a
// deleted slash does not come straight back.
TEST(CardFormRules, TheExpiryGetsItsSlashAndAtMostSevenCharacters) {
  const TextCase cases[] = {
      {"one digit", "1", "1"},
      {"the month", "12", "12"},
      {"the third digit brings the slash", "122", "12/2"},
      {"month and year", "12/25", "12/25"},
      {"the slash deleted", "12", "12"},
      {"typing on after the deleted slash", "123", "12/3"},
      {"a four-digit year is the longest", "12/2025", "12/2025"},
      {"pasted too long", "12/20256", "12/2025"},
      {"pasted without a slash", "12345", "12/345"},
      {"characters are not filtered", "ab/cd", "ab/cd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expiryRule(c.typed), c.kept);
  }
}

// This rule is a plain cut to four characters; letters pass through.
TEST(CardFormRules, TheCvvKeepsFourCharacters) {
  const TextCase cases[] = {{"three", "123", "123"},
                            {"four", "1234", "1234"},
                            {"a fifth", "12345", "1234"},
                            {"unfiltered", "1a2b", "1a2b"},
                            {"empty", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cvvRule(c.typed), c.kept);
  }
}

// The month is the piece before the first slash and the year the piece after the last, so
// "1/2/2027" gives 1 and 2027. Without a slash both are the same piece, hence 1227 twice. A piece
// that is empty or not a number counts as 0, and signs are accepted.
TEST(CardFormRules, TheExpirySplitsIntoMonthAndYearForThePaymentService) {
  const struct {
    std::string expiry;
    std::int64_t month, year;
  } cases[] = {{"12/27", 12, 27},     {"1227", 1227, 1227}, {"", 0, 0},      {"ab/cd", 0, 0},
               {"1/2/2027", 1, 2027}, {"12/", 12, 0},       {"+3/-1", 3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expiry);
    EXPECT_EQ(expiryMonthAndYear(c.expiry), std::make_pair(c.month, c.year));
  }
  // The month is written without a leading zero.
  EXPECT_EQ(expiryText(3, 2027), "3/2027");
}

// Fields are checked in the order holder, number, expiry, CVV, and the first empty one decides the
// message. Blanks and tabs count as empty, but a line break does not. nullopt means that nothing
// is missing; the contents are not judged, so "4242" passes as a number.
TEST(CardFormRules, TheFieldCheckNamesTheFirstEmptyField) {
  const struct {
    const char* name;
    std::string holder, number, expiry, cvv;
    std::optional<std::string> message;
  } cases[] = {
      {"every field empty", "", "", "", "", "Please enter card holder name"},
      {"a holder of blanks", "   ", "4242", "12/30", "123", "Please enter card holder name"},
      {"a holder of tabs", "\t", "4242", "12/30", "123", "Please enter card holder name"},
      {"no number", "Ada", "", "12/30", "123", "Please enter card number"},
      {"no expiry", "Ada", "4242", " ", "123", "Please enter expiry date"},
      {"no CVV", "Ada", "4242", "12/30", "", "Please enter CVV"},
      {"a line break is text", "\n", "4242", "12/30", "123", std::nullopt},
      {"all filled", " Ada ", "4242", "12/30", "123", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firstMissingCardField(c.holder, c.number, c.expiry, c.cvv), c.message);
  }
}

// The tail is found the same way with or without groups in front of it, and an empty number gives
// an empty tail.
TEST(CardFormRules, RowsShowTheLastFourDigitsOfTheMaskedNumber) {
  EXPECT_EQ(cardNumberTail("**** **** **** 4242"), "4242");
  EXPECT_EQ(cardNumberTail("4242"), "4242");
  EXPECT_EQ(cardNumberTail("XXXX XXXX XXXX 0002"), "0002");
  EXPECT_EQ(cardNumberTail(""), "");
}

}  // namespace card_form_rules_tests
}  // namespace yumbora
