/*
 * Turns ICU sets into plain lists of code point ranges, so that a lookup is a binary search
 * without ICU.
 */
#include "ui/CharacterSet.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>

namespace yumbora {
namespace {

// ICU returns ranges in ascending order, without overlap and with both ends included; contains
// relies on all three.
std::vector<std::pair<char32_t, char32_t>> rangesOf(const icu::UnicodeSet& set) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  for (int32_t i = 0; i < set.getRangeCount(); ++i) {
    ranges.emplace_back(static_cast<char32_t>(set.getRangeStart(i)), static_cast<char32_t>(set.getRangeEnd(i)));
  }
  return ranges;
}

}  // namespace

CharacterSet CharacterSet::decimalDigits() {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeSet set(icu::UnicodeString(u"[:Nd:]"), status);
  // If ICU can't build the set, the ASCII digits alone still count.
  if (U_FAILURE(status)) set.clear().add(U'0', U'9');
  return CharacterSet(rangesOf(set));
}

CharacterSet CharacterSet::characters(std::string_view characters) {
  const auto length = static_cast<int32_t>(std::min<std::size_t>(characters.size(), INT32_MAX));
  icu::UnicodeSet set;
  set.addAll(icu::UnicodeString::fromUTF8(icu::StringPiece(characters.data(), length)));
  return CharacterSet(rangesOf(set));
}

bool CharacterSet::contains(char32_t codePoint) const {
  // Finds the first range that starts after the code point; only the one before it can hold it.
  // For '5' that is '0' to '9'. With no range before it, as in an empty set, the answer is false.
  auto after = std::upper_bound(ranges_.begin(), ranges_.end(), codePoint,
                                [](char32_t c, const auto& range) { return c < range.first; });
  return after != ranges_.begin() && codePoint <= std::prev(after)->second;
}

}  // namespace yumbora
