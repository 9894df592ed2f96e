#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text operations on UTF-8 strings. A "character" is what a person sees as one
// character: an extended grapheme cluster (an emoji with its modifiers, a letter
// with its combining marks, a flag, a CR LF pair).
//
// Invalid UTF-8 never crashes and is never rewritten: each ill-formed sequence
// counts as one character (as U+FFFD would) and its bytes are kept as they are
// by the cutting operations. Case mapping, normalisation and folding read it as
// U+FFFD, so their results hold U+FFFD in its place. Texts are taken to be
// smaller than 2 GiB; larger ones are counted by code points and not trimmed.
namespace platform::foundation::text {

bool isValidUTF8(std::string_view text);

std::size_t characterCount(std::string_view text);
// Each character of the text, in order.
std::vector<std::string> characters(std::string_view text);
// Byte offset where the character at `index` starts; the text's size for
// index == count; nothing beyond that.
std::optional<std::size_t> characterOffset(std::string_view text, std::size_t index);

// Removes `count` characters from the start in place. Zero or less leaves the
// text as it is; a count at or beyond the length leaves the empty text.
void dropFirstCharacters(std::string& text, std::ptrdiff_t count);
// Removes the character at `index`; false (text unchanged) when out of range.
bool removeCharacter(std::string& text, std::size_t index);

// The first / last `count` characters (the whole text when it is shorter).
std::string prefix(std::string_view text, std::size_t count);
std::string suffix(std::string_view text, std::size_t count);
// Up to `length` characters starting at character `from`; empty past the end.
std::string substring(std::string_view text, std::size_t from, std::size_t length);
std::optional<std::string> characterAt(std::string_view text, std::size_t index);

// Locale-independent case mapping, full Unicode mappings ("ß" upper is "SS").
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);
// The first letter of every word upper case, the rest lower case. A word starts
// at a letter that follows anything other than a letter or a case-ignorable
// mark (an apostrophe does not start a word; a digit or hyphen does).
std::string capitalized(std::string_view text);

enum class NormalizationForm { C, D, KC, KD };
std::string normalized(std::string_view text, NormalizationForm form);

struct FoldOptions {
  bool caseInsensitive = false;
  bool diacriticInsensitive = false;
};
// The text with case and/or diacritics folded away, composed (NFC).
std::string folded(std::string_view text, FoldOptions options);

// Whether `text` holds `other`, ignoring case; matches start and end on
// character boundaries and compare canonically equivalent forms as equal.
// The empty `other` is never found.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view other);
// The same, ignoring diacritics as well ("Café" holds "CAFE").
bool localizedStandardContains(std::string_view text, std::string_view other);

// White space of every kind (Unicode Z categories, tab) and line breaks
// (LF, VT, FF, CR, NEL).
bool isWhitespaceOrNewline(char32_t scalar);
// Removes leading and trailing scalars for which `inSet` holds.
std::string trimmingCharacters(std::string_view text, const std::function<bool(char32_t)>& inSet);
std::string trimmingWhitespaceAndNewlines(std::string_view text);
// The text with every space (U+0020) removed; other white space stays.
std::string withoutSpaces(std::string_view text);

enum class EmptyPieces { Keep, Omit };
// Pieces between the occurrences of `separator`, compared byte for byte. With
// Keep, the empty text gives one empty piece and adjacent separators give empty
// pieces; an empty separator gives the whole text as the one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator,
                               EmptyPieces empty = EmptyPieces::Keep);

}  // namespace platform::foundation::text
