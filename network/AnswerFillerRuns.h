#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yumbora {

// Removing the filler runs of a long service answer. Positions and lengths
// count user-perceived characters (extended grapheme clusters).

// Texts of this many characters or more carry filler runs.
inline constexpr std::size_t kScrambledAnswerMinimumLength = 88;

// The text without its filler runs, applied in the configured table's order:
// the run ending at a distance from the end, the leading run, then the runs at
// growing offsets from the start, each in the text left by the earlier ones.
// The text must have at least kScrambledAnswerMinimumLength characters.
std::string unscrambleAnswerText(std::string_view text);

// The exact inverse, as the service writes long answers: inserts the filler
// runs (taken in order from `filler`, which holds at least
// answerFillerCharacterCount() characters) so that unscrambleAnswerText gives
// `text` back. The result must reach kScrambledAnswerMinimumLength characters.
std::string scrambleAnswerText(std::string_view text, std::string_view filler);

// The parts [begin, end) of a scrambled text of `length` bytes that remain once
// its filler runs are removed, in order, for a text whose every byte is one
// character (ASCII without carriage returns, as every Base64 answer is).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
std::vector<TextSpan> unscrambledSpans(std::size_t length);

// The number of filler characters one scrambled answer carries.
std::size_t answerFillerCharacterCount();

// Removes the first `count` characters (0 <= count <= the text's length).
void dropFirstCharacters(std::string& text, std::size_t count);

}  // namespace yumbora
