#include "service/AnswerScrambler.h"

#include <algorithm>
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

void AnswerScrambler::insertRun(std::string& text, std::size_t at, int length) const {
  if (at > text.size()) throw std::invalid_argument("answer text too short to scramble");
  std::string run;
  for (int i = 0; i < length; ++i) run += filler_();
  text.insert(at, run);
}

// The app removes: the run ending at the d-th character from the end, then the
// leading run, then each run from the start at its offset in the text of the
// moment. Inserting in the reverse order, each at the place its removal reads,
// makes every removal take exactly the inserted characters.
//
// The runs from the start and the leading run all land within the text's
// first characters, so they are inserted into that head alone and the rest
// is appended once, rather than moving a long answer for every run.
std::string AnswerScrambler::scramble(std::string_view text) const {
  if (!scrambles(text.size())) throw std::invalid_argument("answer text too short to scramble");
  std::size_t headLength = 0;
  for (const auto& run : table_.fromStart) headLength = std::max(headLength, static_cast<std::size_t>(run.offset));
  headLength = std::min(headLength, text.size());
  std::string out(text.substr(0, headLength));
  for (auto run = table_.fromStart.rbegin(); run != table_.fromStart.rend(); ++run)
    insertRun(out, static_cast<std::size_t>(run->offset), run->length);
  insertRun(out, 0, table_.leadingLength);
  out.reserve(out.size() + (text.size() - headLength) + static_cast<std::size_t>(table_.fromEnd.length));
  out.append(text.substr(headLength));
  auto kept = static_cast<std::size_t>(table_.fromEnd.distance - 1);
  if (kept > out.size()) throw std::invalid_argument("answer text too short to scramble");
  insertRun(out, out.size() - kept, table_.fromEnd.length);
  return out;
}

}  // namespace standin
