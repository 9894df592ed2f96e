/*
 * Unicode text operations on UTF-8 strings, where a character is a grapheme cluster as ICU's root
 * rules define it. Counting, slicing and removal go through forEachCharacterEnd, which reports the
 * byte offset where each cluster ends, and byteRange, which turns character positions into a byte
 * range. Plain ASCII takes a shortcut in which bytes and characters coincide. Case mapping,
 * normalization and folding convert to UTF-16 for ICU and back, and the contains functions search
 * the folded bytes but accept only matches that lie on character boundaries.
 */
#include "platform/foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::foundation::text {
namespace {

// Input beyond INT32_MAX bytes is cut there because ICU lengths are 32-bit. Ill-formed bytes come
// out as U+FFFD, so a round trip through toUTF8 does not preserve them.
icu::UnicodeString toUnicode(std::string_view text) {
  const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
}

std::string toUTF8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// In ASCII the only cluster of more than one byte is CR LF, so without one the
// characters are the bytes.
bool isPlainAscii(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) return false;
  }
  return true;
}

// Break iterators carry a position, so each thread has its own, made on first use and then reused.
// A visitor must not start another non-ASCII walk on the same thread, since that would move this
// iterator under the outer loop. Null means creation failed, and that result is kept for the
// thread.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return iterator.get();
}

// Calls `visit` with the byte offset where each character ends, in order, until
// it returns false.
template <typename Visit>
void forEachCharacterEnd(std::string_view text, Visit&& visit) {
  if (text.empty()) return;
  if (isPlainAscii(text)) {
    for (std::size_t end = 1; end <= text.size(); ++end) {
      if (!visit(end)) return;
    }
    return;
  }
  // The iterator reports 32-bit offsets, so longer texts take the code point path below.
  icu::BreakIterator* iterator = text.size() <= INT32_MAX ? characterIterator() : nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = iterator ? utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status) : nullptr;
  if (utext && U_SUCCESS(status)) iterator->setText(utext, status);
  if (!utext || U_FAILURE(status)) {
    // Without ICU's rules fall back to code points; never expected in practice.
    if (utext) utext_close(utext);
    int64_t offset = 0;
    const auto length = static_cast<int64_t>(text.size());
    while (offset < length) {
      UChar32 scalar;
      // Moves forward over ill-formed bytes too, with a negative scalar, so the loop ends on any
      // input.
      U8_NEXT(text.data(), offset, length, scalar);
      (void)scalar;
      if (!visit(static_cast<std::size_t>(offset))) return;
    }
    return;
  }
  // Over a UTF-8 UText the iterator's positions are byte offsets, so they need no conversion.
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
    // A break rather than a return: the iterator must still be detached from the text below.
    if (!visit(static_cast<std::size_t>(end))) break;
  }
  // The iterator keeps a reference to the text; point it away before the view dies.
  UText* empty = utext_openUTF8(utext, "", 0, &status);
  // The open UText was reused for the empty string, so the single close that follows releases it.
  iterator->setText(empty, status);
  utext_close(empty);
}

// The byte range [begin, end) of characters [from, from + length).
std::pair<std::size_t, std::size_t> byteRange(std::string_view text, std::size_t from, std::size_t length) {
  if (isPlainAscii(text)) {
    const std::size_t begin = std::min(from, text.size());
    return {begin, begin + std::min(length, text.size() - begin)};
  }
  std::size_t index = 0;
  // When `from` lies past the last character the walk never sets begin, and this default yields an
  // empty range at the end of the text.
  std::size_t begin = from == 0 ? 0 : text.size();
  std::size_t end = text.size();
  // The sum saturates, so a huge length means "to the end" instead of wrapping round to a small
  // index.
  const std::size_t last = length > SIZE_MAX - from ? SIZE_MAX : from + length;
  // Index 0 is never visited, so without this an empty request at the start would return the whole
  // text.
  if (last == 0) return {0, 0};
  forEachCharacterEnd(text, [&](std::size_t characterEnd) {
    ++index;
    // For "éab" with `from` 1 and `length` 1, é ends at byte 2, which becomes begin, and a ends at
    // byte 3, which becomes end. With length 0 both tests match the same character and the range
    // is empty.
    if (index == from) begin = characterEnd;
    if (index == last) {
      end = characterEnd;
      return false;
    }
    return true;
  });
  if (begin > end) begin = end;
  return {begin, end};
}

std::vector<bool> boundaryMap(std::string_view text) {
  // One entry more than there are bytes, so the end of the text can be looked up like any other
  // offset.
  std::vector<bool> isBoundary(text.size() + 1, false);
  isBoundary[0] = true;
  forEachCharacterEnd(text, [&](std::size_t end) {
    isBoundary[end] = true;
    return true;
  });
  return isBoundary;
}

bool containsFolded(std::string_view text, std::string_view other, FoldOptions options) {
  if (other.empty()) return false;
  const std::string needle = folded(other, options);
  // Folding can leave nothing, as when the search text is a lone combining accent and diacritics
  // are ignored.
  if (needle.empty()) return false;
  const std::string haystack = folded(text, options);
  if (haystack.size() < needle.size()) return false;
  std::vector<bool> isBoundary;
  // The search resumes one byte after a rejected match, so overlapping candidates are tried as
  // well.
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
    if (isBoundary.empty()) isBoundary = boundaryMap(haystack);
    // Both ends must fall between characters: "\n" is found in the bytes of "\r\n", but offset 1
    // lies inside a single character, so that is no match. The map is built only once a byte match
    // exists.
    if (isBoundary[at] && isBoundary[at + needle.size()]) return true;
  }
  return false;
}

// The instances belong to ICU and must not be deleted. Null means the data could not be loaded,
// and normalize() then hands its input back unchanged.
const icu::Normalizer2* normalizer(NormalizationForm form) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* made = nullptr;
  switch (form) {
    case NormalizationForm::C:
      made = icu::Normalizer2::getNFCInstance(status);
      break;
    case NormalizationForm::D:
      made = icu::Normalizer2::getNFDInstance(status);
      break;
    case NormalizationForm::KC:
      made = icu::Normalizer2::getNFKCInstance(status);
      break;
    case NormalizationForm::KD:
      made = icu::Normalizer2::getNFKDInstance(status);
      break;
  }
  return U_SUCCESS(status) ? made : nullptr;
}

icu::UnicodeString normalize(const icu::UnicodeString& text, NormalizationForm form) {
  const icu::Normalizer2* chosen = normalizer(form);
  if (!chosen) return text;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = chosen->normalize(text, status);
  return U_SUCCESS(status) ? out : text;
}

// Returns a string because one scalar can become several: ß gives "Ss".
icu::UnicodeString titleCaseOf(UChar32 scalar) {
  icu::UnicodeString one(scalar);
  return one.toTitle(nullptr, icu::Locale::getRoot(),
                     U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT | U_TITLECASE_NO_LOWERCASE);
}

}  // namespace

// U8_NEXT gives a negative scalar for an ill-formed sequence. Empty text is valid.
bool isValidUTF8(std::string_view text) {
  int64_t offset = 0;
  const auto length = static_cast<int64_t>(text.size());
  while (offset < length) {
    UChar32 scalar;
    U8_NEXT(text.data(), offset, length, scalar);
    if (scalar < 0) return false;
  }
  return true;
}

std::size_t characterCount(std::string_view text) {
  if (isPlainAscii(text)) return text.size();
  std::size_t count = 0;
  forEachCharacterEnd(text, [&](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  std::size_t begin = 0;
  forEachCharacterEnd(text, [&](std::size_t end) {
    out.emplace_back(text.substr(begin, end - begin));
    begin = end;
    return true;
  });
  return out;
}

// Gives the byte offset where character `index` begins. The index just past the last character is
// accepted and gives the text's size: for "éa", 1 gives 2, 2 gives 3 and 3 gives nothing.
std::optional<std::size_t> characterOffset(std::string_view text, std::size_t index) {
  if (index == 0) return 0;
  std::size_t seen = 0;
  std::optional<std::size_t> found;
  forEachCharacterEnd(text, [&](std::size_t end) {
    if (++seen == index) {
      found = end;
      return false;
    }
    return true;
  });
  return found;
}

void dropFirstCharacters(std::string& text, std::ptrdiff_t count) {
  // Negative counts stop here; converted to size_t they would become huge and erase everything. A
  // count beyond the end does empty the text.
  if (count <= 0) return;
  const auto [begin, end] = byteRange(text, 0, static_cast<std::size_t>(count));
  text.erase(begin, end - begin);
}

bool removeCharacter(std::string& text, std::size_t index) {
  const auto [begin, end] = byteRange(text, index, 1);
  // A character has at least one byte, so an empty range means that the index is past the end.
  if (begin == end) return false;
  text.erase(begin, end - begin);
  return true;
}

std::string prefix(std::string_view text, std::size_t count) {
  const auto [begin, end] = byteRange(text, 0, count);
  return std::string(text.substr(begin, end - begin));
}

std::string suffix(std::string_view text, std::size_t count) {
  const std::size_t total = characterCount(text);
  // Also keeps total - count below from wrapping. Non-ASCII text is walked twice, once to count
  // and once to find the range.
  if (count >= total) return std::string(text);
  const auto [begin, end] = byteRange(text, total - count, count);
  return std::string(text.substr(begin, end - begin));
}

std::string substring(std::string_view text, std::size_t from, std::size_t length) {
  const auto [begin, end] = byteRange(text, from, length);
  return std::string(text.substr(begin, end - begin));
}

std::optional<std::string> characterAt(std::string_view text, std::size_t index) {
  const auto [begin, end] = byteRange(text, index, 1);
  if (begin == end) return std::nullopt;
  return std::string(text.substr(begin, end - begin));
}

// The root locale keeps the result independent of the device's language, such as the Turkish
// dotted i. The length may change: "ß" becomes "SS".
std::string uppercased(std::string_view text) { return toUTF8(toUnicode(text).toUpper(icu::Locale::getRoot())); }

std::string lowercased(std::string_view text) { return toUTF8(toUnicode(text).toLower(icu::Locale::getRoot())); }

// Title-cases the first letter of each word and lowers the rest. For "hELLO wORLD", h becomes H,
// "ELLO " waits in `rest` and is lowered when w starts the next word, and the last run is flushed
// after the loop.
std::string capitalized(std::string_view text) {
  const icu::UnicodeString source = toUnicode(text);
  icu::UnicodeString out;
  icu::UnicodeString rest;  // lowered as one run so context-dependent mappings (final sigma) hold
  bool inWord = false;
  for (int32_t i = 0; i < source.length();) {
    const UChar32 scalar = source.char32At(i);
    i += U16_LENGTH(scalar);
    // The cased property adds symbols that are not alphabetic by category but have case, such as
    // circled letters.
    const bool letter = u_isalpha(scalar) || u_hasBinaryProperty(scalar, UCHAR_CASED);
    if (letter && !inWord) {
      out.append(rest.toLower(icu::Locale::getRoot()));
      rest.remove();
      out.append(titleCaseOf(scalar));
      inWord = true;
      continue;
    }
    rest.append(scalar);
    // Case-ignorable characters such as the apostrophe do not end a word, so "don't" becomes
    // "Don't" and not "Don'T". A digit or a space does end it: "a1b" becomes "A1B".
    if (!letter && !(inWord && u_hasBinaryProperty(scalar, UCHAR_CASE_IGNORABLE))) inWord = false;
  }
  out.append(rest.toLower(icu::Locale::getRoot()));
  return toUTF8(out);
}

std::string normalized(std::string_view text, NormalizationForm form) {
  return toUTF8(normalize(toUnicode(text), form));
}

// The order matters: "É" is split into E and an accent, the accent is dropped, E folds to e, and
// the result is recomposed. The final form C gives canonically equivalent spellings the same
// bytes, which containsFolded's byte search relies on.
std::string folded(std::string_view text, FoldOptions options) {
  icu::UnicodeString work = toUnicode(text);
  if (options.diacriticInsensitive) {
    const icu::UnicodeString decomposed = normalize(work, NormalizationForm::D);
    work.remove();
    for (int32_t i = 0; i < decomposed.length();) {
      const UChar32 scalar = decomposed.char32At(i);
      i += U16_LENGTH(scalar);
      // Only non-spacing marks are dropped; spacing and enclosing marks stay.
      if (u_charType(scalar) != U_NON_SPACING_MARK) work.append(scalar);
    }
  }
  if (options.caseInsensitive) work.foldCase(U_FOLD_CASE_DEFAULT);
  return toUTF8(normalize(work, NormalizationForm::C));
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view other) {
  return containsFolded(text, other, {.caseInsensitive = true});
}

bool localizedStandardContains(std::string_view text, std::string_view other) {
  return containsFolded(text, other, {.caseInsensitive = true, .diacriticInsensitive = true});
}

// The category test takes in the no-break space, but not the zero-width space, which is a format
// character.
bool isWhitespaceOrNewline(char32_t scalar) {
  if (scalar == 0x09 || (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85) return true;
  const auto type = u_charType(static_cast<UChar32>(scalar));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Works by code point, not by grapheme cluster, so a mark in the set can be trimmed off its base.
// Text too long for 32-bit offsets is returned untrimmed.
std::string trimmingCharacters(std::string_view text, const std::function<bool(char32_t)>& inSet) {
  if (text.size() > INT32_MAX) return std::string(text);
  const auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 scalar;
    U8_NEXT(text.data(), next, length, scalar);
    // Ill-formed bytes end the trimming and are kept, and inSet never sees them.
    if (scalar < 0 || !inSet(static_cast<char32_t>(scalar))) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 scalar;
    // `begin` is the lower limit, so the backward scan cannot re-enter what the forward scan
    // removed.
    U8_PREV(text.data(), begin, previous, scalar);
    if (scalar < 0 || !inSet(static_cast<char32_t>(scalar))) break;
    end = previous;
  }
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

std::string trimmingWhitespaceAndNewlines(std::string_view text) {
  return trimmingCharacters(text, isWhitespaceOrNewline);
}

std::string withoutSpaces(std::string_view text) {
  std::string out;
  // Byte by byte is enough, as no multi-byte UTF-8 sequence contains 0x20. Tabs and other Unicode
  // spaces stay.
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// "a,,b," split at "," with Keep gives "a", "", "b" and ""; otherwise just "a" and "b". Empty text
// with Keep gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator, EmptyPieces empty) {
  std::vector<std::string> pieces;
  auto add = [&](std::string_view piece) {
    if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
  };
  // An empty separator would match at `begin` without ever advancing it, so the loop below would
  // not end.
  if (separator.empty()) {
    add(text);
    return pieces;
  }
  std::size_t begin = 0;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, begin)) {
    add(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
  add(text.substr(begin));
  return pieces;
}

}  // namespace platform::foundation::text
