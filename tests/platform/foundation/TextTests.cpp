/*
 * Checks counting, cutting, case mapping, normalization, searching, trimming and splitting of
 * UTF-8 text against tables of inputs and expected results. Positions and lengths count characters
 * as a reader sees them, meaning grapheme clusters, while characterOffset translates such a
 * position into bytes. Functions that edit in place are run on a copy, so the table entry stays
 * intact for the failure message. Many literals are split in two because a hex escape swallows any
 * hex digits that follow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Text.h"

using namespace platform::foundation;

namespace text_tests {

// The name becomes part of the generated test's name, so it must stay unique after the characters
// GoogleTest does not accept are replaced.
struct CountCase {
  const char* name;
  std::string text;
  std::size_t characters;
};

// The family is three emoji held together by two joiners, 18 bytes but one character. Flags pair
// up regional indicators from the left, so four indicators make two. CR and LF merge only in that
// order. A stray byte counts as one character, and so does the cut-off sequence "\xE2\x82".
const std::vector<CountCase> kCountCases = {
    {"empty", "", 0},
    {"ascii", "hello", 5},
    {"crlf is one", "a\r\nb", 3},
    {"lone cr and lf stay two", "\n\r", 2},
    {"pound sign",
     "\xC2\xA3"
     "5",
     2},
    {"precomposed e acute", "caf\xC3\xA9", 4},
    {"combining acute", "cafe\xCC\x81", 4},
    {"two combining marks", "a\xCC\x81\xCC\xA3z", 2},
    {"emoji", "\xF0\x9F\x8D\x95", 1},
    {"emoji with skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
    {"family zwj sequence", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
    {"two flags", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
    {"hangul jamo syllable", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 1},
    {"invalid byte counts once",
     "a\xFF"
     "b",
     3},
    {"truncated sequence", "a\xE2\x82", 2},
};

class CharacterCount : public ::testing::TestWithParam<CountCase> {};

// Counting and cutting must agree on where characters end, and joining the pieces must give back
// the input, invalid bytes included.
TEST_P(CharacterCount, CountsGraphemeClusters) {
  const auto& c = GetParam();
  EXPECT_EQ(text::characterCount(c.text), c.characters);
  EXPECT_EQ(text::characters(c.text).size(), c.characters);
  std::string joined;
  for (const auto& character : text::characters(c.text)) joined += character;
  EXPECT_EQ(joined, c.text) << "characters keep every byte";
}

// Turns "crlf is one" into "crlf_is_one", since parameterized test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, CharacterCount, ::testing::ValuesIn(kCountCases), [](const auto& info) {
  std::string name = info.param.name;
  for (auto& c : name) {
    // The cast matters because isalnum is undefined for negative char values.
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// The count is signed: a negative one drops nothing, and one beyond the end empties the text.
// Dropping 2 from two pound signs and an x removes four bytes, and dropping 1 from a flag removes
// eight.
TEST(TextCutting, DropFirstCharactersCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    std::ptrdiff_t count;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"0425", 0, "0425"},
      {"0425", 2, "25"},
      {"0425", 4, ""},
      {"0425", 9, ""},
      {"0425", -1, "0425"},
      {"\xC2\xA3\xC2\xA3x", 2, "x"},
      {"\r\nab", 1, "ab"},
      {"e\xCC\x81"
       "f",
       1, "f"},
      {"\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7!", 1, "!"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    text::dropFirstCharacters(text, c.count);
    EXPECT_EQ(text, c.expected) << c.text << " drop " << c.count;
  }
}

// An index at or past the end returns false and leaves the text as it was. Index 1 of "a\r\nb"
// takes out both bytes of the line break, leaving "ab".
TEST(TextCutting, RemoveCharacterAtIndex) {
  struct Case {
    std::string text;
    std::size_t index;
    bool removed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"abc", 0, true, "bc"},
      {"abc", 2, true, "ab"},
      {"abc", 3, false, "abc"},
      {"", 0, false, ""},
      {"a\r\nb", 1, true, "ab"},
      {"x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDy", 1, true, "xy"},
      {"a\xFF"
       "b",
       1, true, "ab"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(text::removeCharacter(text, c.index), c.removed) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(TextCutting, PrefixSuffixSubstringAndCharacterAt) {
  // The four characters take 2, 1, 4 and 3 bytes, ten in all.
  const std::string text =
      "\xC2\xA3"
      "1\xF0\x9F\x8D\x95"
      "e\xCC\x81";  // £ 1 🍕 é: four characters
  EXPECT_EQ(text::prefix(text, 0), "");
  EXPECT_EQ(text::prefix(text, 2),
            "\xC2\xA3"
            "1");
  // A length beyond the end gives the whole text instead of failing.
  EXPECT_EQ(text::prefix(text, 10), text);
  EXPECT_EQ(text::suffix(text, 2),
            "\xF0\x9F\x8D\x95"
            "e\xCC\x81");
  EXPECT_EQ(text::suffix(text, 10), text);
  EXPECT_EQ(text::suffix(text, 0), "");
  // The last argument is a length, not an end index: start 1 and length 2 give characters 1 and 2.
  // A start at or past the end gives an empty text.
  EXPECT_EQ(text::substring(text, 1, 2), "1\xF0\x9F\x8D\x95");
  EXPECT_EQ(text::substring(text, 3, 5), "e\xCC\x81");
  EXPECT_EQ(text::substring(text, 4, 1), "");
  EXPECT_EQ(text::substring(text, 9, 1), "");
  EXPECT_EQ(text::characterAt(text, 3), "e\xCC\x81");
  EXPECT_EQ(text::characterAt(text, 4), std::nullopt);
  EXPECT_EQ(text::characterOffset(text, 0), 0u);
  // Two characters of 2 and 1 bytes come before index 2, hence 3.
  EXPECT_EQ(text::characterOffset(text, 2), 3u);
  // The position just after the last character is a valid offset, although characterAt finds
  // nothing there. One further has no offset.
  EXPECT_EQ(text::characterOffset(text, 4), text.size());
  EXPECT_EQ(text::characterOffset(text, 5), std::nullopt);
}

// Mapping can change the length, as sharp s becomes SS in upper case. Capitalizing also lowers the
// rest of each word. A space or hyphen starts a new word but an apostrophe does not, so "o'neil"
// gives "O'neil" and "take-away" gives "Take-Away". A sigma at the end of a word takes its final
// form in lower case.
TEST(TextCase, MappingTable) {
  struct Case {
    std::string text;
    std::string upper;
    std::string lower;
    std::string capital;
  };
  const std::vector<Case> cases = {
      {"delivered", "DELIVERED", "delivered", "Delivered"},
      {"your order was DELIVERED", "YOUR ORDER WAS DELIVERED", "your order was delivered", "Your Order Was Delivered"},
      {"stra\xC3\x9F"
       "e",
       "STRASSE",
       "stra\xC3\x9F"
       "e",
       "Stra\xC3\x9F"
       "e"},
      {"o'neil", "O'NEIL", "o'neil", "O'neil"},
      {"take-away", "TAKE-AWAY", "take-away", "Take-Away"},
      {"\xC3\xA9"
       "clair",
       "\xC3\x89"
       "CLAIR",
       "\xC3\xA9"
       "clair",
       "\xC3\x89"
       "clair"},
      {"  two  spaces ", "  TWO  SPACES ", "  two  spaces ", "  Two  Spaces "},
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
       "\xCE\x9F\xCE\xB4\xCE\xBF\xCF\x82"},  // final sigma
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::uppercased(c.text), c.upper) << c.text;
    EXPECT_EQ(text::lowercased(c.text), c.lower) << c.text;
    EXPECT_EQ(text::capitalized(c.text), c.capital) << c.text;
  }
}

TEST(TextCase, InvalidUTF8BecomesReplacementCharacter) {
  EXPECT_FALSE(text::isValidUTF8("a\xFF"));
  EXPECT_TRUE(text::isValidUTF8("a\xC2\xA3"));
  // The invalid byte is replaced by U+FFFD, so the output is valid UTF-8 even when the input is
  // not.
  EXPECT_EQ(text::uppercased("a\xFF"), "A\xEF\xBF\xBD");
}

TEST(TextNormalization, FormsAndFolding) {
  const std::string composed = "caf\xC3\xA9";
  const std::string decomposed = "cafe\xCC\x81";
  EXPECT_EQ(text::normalized(decomposed, text::NormalizationForm::C), composed);
  EXPECT_EQ(text::normalized(composed, text::NormalizationForm::D), decomposed);
  // Only the compatibility forms take the ligature apart; form C would leave it whole.
  EXPECT_EQ(text::normalized("\xEF\xAC\x81", text::NormalizationForm::KC), "fi");  // ligature
  // Each option works alone: ignoring case keeps the accent, and ignoring diacritics keeps the
  // capital C.
  EXPECT_EQ(text::folded("Caf\xC3\xA9", {.caseInsensitive = true}), composed);
  EXPECT_EQ(text::folded("Caf\xC3\xA9", {.diacriticInsensitive = true}), "Cafe");
  EXPECT_EQ(text::folded("CAF\xC3\x89 Stra\xC3\x9F"
                         "e",
                         {.caseInsensitive = true, .diacriticInsensitive = true}),
            "cafe strasse");
}

// The first search ignores case but respects accents, while the standard one ignores both. An
// empty search text is never found, unlike with std::string::find. A match has to cover whole
// characters, so a thumbs-up is not found inside the same emoji with a skin tone.
TEST(TextContains, LocalizedContainment) {
  struct Case {
    std::string text;
    std::string other;
    bool caseInsensitive;
    bool standard;
  };
  const std::vector<Case> cases = {
      {"PizzaHut", "pizzahut", true, true},
      {"PizzaHut", "zaH", true, true},
      {"Caf\xC3\xA9", "CAFE", false, true},
      {"Caf\xC3\xA9", "CAF\xC3\x89", true, true},
      {"Cafe\xCC\x81", "caf\xC3\xA9", true, true},  // canonically equivalent forms
      {"Caf\xC3\xA9", "cafe", false, true},
      {"Cafe\xCC\x81", "cafe", false, true},  // never a base letter without its mark
      {"SW1A 1AA", "sw1a", true, true},
      {"abc", "", false, false},
      {"", "a", false, false},
      {"STRASSE",
       "stra\xC3\x9F"
       "e",
       true, true},
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xF0\x9F\x91\x8D", false, false},  // half a cluster
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::localizedCaseInsensitiveContains(c.text, c.other), c.caseInsensitive) << c.text << " / " << c.other;
    EXPECT_EQ(text::localizedStandardContains(c.text, c.other), c.standard) << c.text << " / " << c.other;
  }
}

TEST(TextTrimming, WhitespaceAndNewlines) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"  a b  ", "a b"},
      {"\t\r\n a\n", "a"},
      {"\xC2\xA0x\xE2\x80\xA8", "x"},  // no-break space, line separator
      {"\xE3\x80\x80x\xC2\x85", "x"},  // ideographic space, next line
      {" \n\t ", ""},
      {"", ""},
      {"\xFF ", "\xFF"},                   // an invalid byte is not white space and is kept
      {"a\xE2\x80\x8B", "a\xE2\x80\x8B"},  // zero-width space is a format character, not white space
  };
  for (const auto& c : cases) EXPECT_EQ(text::trimmingWhitespaceAndNewlines(c.text), c.expected) << c.text;

  // The predicate sees whole code points, not bytes, and decides alone what is trimmed.
  const auto whitespaceOrDot = [](char32_t c) { return c == U'.' || text::isWhitespaceOrNewline(c); };
  // Trimming stops at the first kept character from either end, so the dot and space between a and
  // b survive.
  EXPECT_EQ(text::trimmingCharacters(". .a. b..\n", whitespaceOrDot), "a. b");
  EXPECT_EQ(text::trimmingCharacters("...", whitespaceOrDot), "");
}

// With empty pieces kept, n separators give n + 1 pieces: ",a,,b," has four and gives five. An
// empty text is then one empty piece, but no piece at all when they are omitted. An empty
// separator leaves the text whole, and spaces around pieces are not trimmed.
TEST(TextSplit, KeepsOrOmitsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string text;
    std::string separator;
    Pieces kept;
    Pieces omitted;
  };
  const std::vector<Case> cases = {
      {"a,b,c", ",", {"a", "b", "c"}, {"a", "b", "c"}},
      {"", ",", {""}, {}},
      {",a,,b,", ",", {"", "a", "", "b", ""}, {"a", "b"}},
      {"12:30 - 14:00", " - ", {"12:30", "14:00"}, {"12:30", "14:00"}},
      {"2024-03-02T10:00:00", "T", {"2024-03-02", "10:00:00"}, {"2024-03-02", "10:00:00"}},
      {"abc", "", {"abc"}, {"abc"}},
      {" a, b", ",", {" a", " b"}, {" a", " b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::split(c.text, c.separator), c.kept) << c.text;
    EXPECT_EQ(text::split(c.text, c.separator, text::EmptyPieces::Omit), c.omitted) << c.text;
  }
}

}  // namespace text_tests
