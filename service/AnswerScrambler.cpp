#include "service/AnswerScrambler.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

namespace standin {

AnswerScrambler::AnswerScrambler(yumbora::config::AnswerFillerTable table, FillerSource filler)
    : table_(std::move(table)), filler_(std::move(filler)) {}

const AnswerScrambler& AnswerScrambler::configured() {
  static const AnswerScrambler scrambler(yumbora::config::answerFillerTable());
  return scrambler;
}

AnswerScrambler::FillerSource AnswerScrambler::randomBase64Filler() {
  return [] {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static std::mutex mutex;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard lock(mutex);
    return alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(engine)];
  };
}

std::size_t AnswerScrambler::fillerLength() const {
  std::size_t total = static_cast<std::size_t>(table_.fromEnd.length + table_.leadingLength);
  for (const auto& run : table_.fromStart) total += static_cast<std::size_t>(run.length);
  return total;
}

void AnswerScrambler::fill(char* at, int length) const {
  for (int i = 0; i < length; ++i) at[i] = filler_();
}

void AnswerScrambler::insertRun(std::string& text, std::size_t at, int length) const {
  if (at > text.size()) throw std::invalid_argument("answer text too short to scramble");
  std::string run(static_cast<std::size_t>(length), '\0');
  fill(run.data(), length);
  text.insert(at, run);
}

// The runs from the start and the leading run all land within the text's first characters.
std::size_t AnswerScrambler::headLength(std::size_t length) const {
  std::size_t head = 0;
  for (const auto& run : table_.fromStart) head = std::max(head, static_cast<std::size_t>(run.offset));
  return std::min(head, length);
}

// The app removes: the run ending at the d-th character from the end, then the
// leading run, then each run from the start at its offset in the text of the
// moment. Inserting in the reverse order, each at the place its removal reads,
// makes every removal take exactly the inserted characters.
//
// The runs from the start and the leading run are inserted into the text's
// head alone and the rest is appended once, rather than moving a long answer
// for every run.
std::string AnswerScrambler::scramble(std::string_view text) const {
  if (!scrambles(text.size())) throw std::invalid_argument("answer text too short to scramble");
  const std::size_t head = headLength(text.size());
  std::string out(text.substr(0, head));
  for (auto run = table_.fromStart.rbegin(); run != table_.fromStart.rend(); ++run)
    insertRun(out, static_cast<std::size_t>(run->offset), run->length);
  insertRun(out, 0, table_.leadingLength);
  out.reserve(out.size() + (text.size() - head) + static_cast<std::size_t>(table_.fromEnd.length));
  out.append(text.substr(head));
  auto kept = static_cast<std::size_t>(table_.fromEnd.distance - 1);
  if (kept > out.size()) throw std::invalid_argument("answer text too short to scramble");
  insertRun(out, out.size() - kept, table_.fromEnd.length);
  return out;
}

// The text stands where everything after its head ends up, but for its last characters, past the run from
// the end; that run must fall after the head.
std::optional<std::size_t> AnswerScrambler::placeOf(std::size_t length) const {
  if (!scrambles(length)) return std::nullopt;
  const auto kept = static_cast<std::size_t>(table_.fromEnd.distance - 1);
  if (kept > length || length - kept < headLength(length)) return std::nullopt;
  return fillerLength() - static_cast<std::size_t>(table_.fromEnd.length);
}

void AnswerScrambler::scrambleInPlace(std::string& out, std::size_t length) const {
  const auto place = placeOf(length);
  if (!place || out.size() != length + fillerLength()) throw std::invalid_argument("answer text not placed");
  char* text = out.data() + *place;
  // The head, rebuilt before the text's rest as scramble() builds it (and drawing its filler in that order).
  const std::size_t head = headLength(length);
  std::string rebuilt(text, head);
  for (auto run = table_.fromStart.rbegin(); run != table_.fromStart.rend(); ++run)
    insertRun(rebuilt, static_cast<std::size_t>(run->offset), run->length);
  insertRun(rebuilt, 0, table_.leadingLength);
  std::memcpy(out.data(), rebuilt.data(), rebuilt.size());
  // The run from the end: the text's last characters move past it.
  const auto kept = static_cast<std::size_t>(table_.fromEnd.distance - 1);
  const auto endRun = static_cast<std::size_t>(table_.fromEnd.length);
  std::memmove(text + length - kept + endRun, text + length - kept, kept);
  fill(text + length - kept, table_.fromEnd.length);
}

}  // namespace standin
