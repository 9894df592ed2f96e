/*
 * Takes filler runs out of long texts and puts them back, at positions read from one configured
 * table. Removal exists in two forms: unscrambleAnswerText edits a copy of the text, while
 * unscrambledSpans works from a byte length alone and returns the ranges to keep. Both cut the end
 * run, then the leading run, then the runs from the start, so a change to one must be made in the
 * other. scrambleAnswerText inserts in the opposite order, because each position holds only in the
 * text left by the earlier cuts.
 */
#include "network/AnswerFillerRuns.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "config/BuildConfig.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace text = platform::foundation::text;

namespace {

// In ASCII text without a carriage return (every Base64 answer) each byte is
// one character, so positions are byte offsets.
bool isPlainAscii(std::string_view value) {
  // A carriage return followed by a line feed is two bytes but one user-perceived character, so
  // byte offsets would no longer match positions.
  return std::all_of(value.begin(), value.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
}

// Positions taken in the text of the moment: removing a character can join
// its neighbours into one.
void removeRunAt(std::string& value, std::size_t index, std::size_t count, bool ascii) {
  if (ascii) {
    value.erase(index, count);
    return;
  }
  // The index stays the same because the next character moves into it after each removal.
  for (std::size_t i = 0; i < count; ++i) text::removeCharacter(value, index);
}

// The length is taken anew for each character, so the cut moves one place left every time. With
// distance 3 and count 2, "abcdefgh" loses index 5 (f), then index 4 of the remaining seven (e),
// leaving "abcdgh": distance - 1 characters stay behind the run.
void removeRunEndingFromEnd(std::string& value, std::size_t distance, std::size_t count, bool ascii) {
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = ascii ? value.size() : text::characterCount(value);
    if (ascii) {
      value.erase(length - distance, 1);
    } else {
      text::removeCharacter(value, length - distance);
    }
  }
}

}  // namespace

namespace {

// Removes `count` bytes at `position` of the text the spans make up (as std::string::erase would, the
// count cut short at the end).
void removeFromSpans(std::vector<TextSpan>& spans, std::size_t position, std::size_t count) {
  std::vector<TextSpan> kept;
  kept.reserve(spans.size() + 1);
  std::size_t at = 0;  // where the current span starts in the joined text
  for (const auto& span : spans) {
    const std::size_t length = span.end - span.begin;
    // For a span the removal does not touch, clamping puts both cut ends on the same edge, so one
    // of the two pushes keeps it whole. Cutting 2 bytes at position 3 from {0,4},{6,10} gives
    // {0,3},{7,10}.
    const std::size_t cutBegin = std::clamp(position, at, at + length) - at;
    const std::size_t cutEnd = std::clamp(position + count, at, at + length) - at;
    if (cutBegin > 0) kept.push_back({span.begin, span.begin + cutBegin});
    if (cutEnd < length) kept.push_back({span.begin + cutEnd, span.end});
    at += length;
  }
  spans = std::move(kept);
}

}  // namespace

std::vector<TextSpan> unscrambledSpans(std::size_t length) {
  const auto& table = config::answerFillerTable();
  std::vector<TextSpan> spans;
  if (length > 0) spans.push_back({0, length});
  if (length < kScrambledAnswerMinimumLength) return spans;
  // The end run: one character at a time at `distance` from the end, so the run just before it.
  const auto distance = static_cast<std::size_t>(table.fromEnd.distance);
  const auto endLength = static_cast<std::size_t>(table.fromEnd.length);
  // Checked before subtracting, since the unsigned positions would wrap around if the run did not
  // fit in the text.
  if (distance <= length && endLength <= length - distance + 1)
    removeFromSpans(spans, length - distance + 1 - endLength, endLength);
  removeFromSpans(spans, 0, static_cast<std::size_t>(table.leadingLength));
  for (const auto& run : table.fromStart)
    removeFromSpans(spans, static_cast<std::size_t>(run.offset), static_cast<std::size_t>(run.length));
  return spans;
}

std::size_t answerFillerCharacterCount() {
  const auto& table = config::answerFillerTable();
  std::size_t count = static_cast<std::size_t>(table.fromEnd.length + table.leadingLength);
  for (const auto& run : table.fromStart) count += static_cast<std::size_t>(run.length);
  return count;
}

std::string unscrambleAnswerText(std::string_view scrambled) {
  const auto& table = config::answerFillerTable();
  std::string value(scrambled);
  const bool ascii = isPlainAscii(value);
  const std::size_t length = ascii ? value.size() : text::characterCount(value);
  if (length < kScrambledAnswerMinimumLength) return value;

  removeRunEndingFromEnd(value, static_cast<std::size_t>(table.fromEnd.distance),
                         static_cast<std::size_t>(table.fromEnd.length), ascii);
  if (ascii) {
    value.erase(0, static_cast<std::size_t>(table.leadingLength));
  } else {
    dropFirstCharacters(value, static_cast<std::size_t>(table.leadingLength));
  }
  for (const auto& run : table.fromStart) {
    removeRunAt(value, static_cast<std::size_t>(run.offset), static_cast<std::size_t>(run.length), ascii);
  }
  return value;
}

std::string scrambleAnswerText(std::string_view plain, std::string_view filler) {
  const auto& table = config::answerFillerTable();
  auto fill = text::characters(filler);
  if (fill.size() < answerFillerCharacterCount()) throw std::invalid_argument("not enough filler characters");
  std::size_t nextFill = 0;
  auto takeFill = [&](int count) {
    std::string run;
    for (int i = 0; i < count; ++i) run += fill[nextFill++];
    return run;
  };
  // Filler is handed out in the order of removal, before anything is inserted, although the
  // insertions below go the other way.
  const std::string endRun = takeFill(table.fromEnd.length);
  const std::string leadingRun = takeFill(table.leadingLength);
  std::vector<std::string> startRuns;
  for (const auto& run : table.fromStart) startRuns.push_back(takeFill(run.length));

  // The removals undone in reverse order, at the same character positions.
  std::string result(plain);
  auto insertAt = [&](std::size_t position, const std::string& run) {
    auto offset = text::characterOffset(result, position);
    if (!offset) throw std::invalid_argument("text too short to carry the filler runs");
    result.insert(*offset, run);
  };
  // The test comes before the decrement, so index 0 is still handled and the unsigned index never
  // serves as a wrapped value.
  for (std::size_t i = table.fromStart.size(); i-- > 0;) {
    insertAt(static_cast<std::size_t>(table.fromStart[i].offset), startRuns[i]);
  }
  insertAt(0, leadingRun);
  // Removal starts at length - distance, which is the run's last character, so distance - 1
  // characters must follow the run: 2 for a distance of 3.
  const auto keepBehind = static_cast<std::size_t>(table.fromEnd.distance) - 1;
  const std::size_t length = text::characterCount(result);
  if (length < keepBehind) throw std::invalid_argument("text too short to carry the filler runs");
  insertAt(length - keepBehind, endRun);
  // A shorter result would pass through unscrambleAnswerText unchanged, with its filler still
  // inside.
  if (text::characterCount(result) < kScrambledAnswerMinimumLength) {
    throw std::invalid_argument("a scrambled answer needs at least 88 characters");
  }
  return result;
}

void dropFirstCharacters(std::string& value, std::size_t count) {
  text::dropFirstCharacters(value, static_cast<std::ptrdiff_t>(count));
}

}  // namespace yumbora
