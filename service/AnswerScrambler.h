#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/BuildConfig.h"

namespace standin {

// Mixes filler runs into an answer text so that the app's unscrambling, which
// removes the runs of the filler table in table order, gives the text back.
class AnswerScrambler {
public:
  // The app unscrambles texts of this many characters or more.
  static constexpr std::size_t kScrambledMinimum = 88;

  using FillerSource = std::function<char()>;

  explicit AnswerScrambler(yumbora::config::AnswerFillerTable table, FillerSource filler = randomBase64Filler());

  // The scrambler of the build's filler table with random filler.
  static const AnswerScrambler& configured();

  // Random characters of the Base64 alphabet (never "="), so a scrambled answer
  // still reads as Base64.
  static FillerSource randomBase64Filler();

  // How many filler characters every scrambled text carries.
  std::size_t fillerLength() const;

  // True when the scrambled form of a text of `length` characters is long enough
  // for the app to unscramble it; shorter texts must be sent as they are.
  bool scrambles(std::size_t length) const { return length + fillerLength() >= kScrambledMinimum; }

  // `text` with the filler runs inserted. Throws std::invalid_argument when the
  // text is too short for `scrambles()`. Texts are ASCII (Base64), so one byte
  // is one character.
  std::string scramble(std::string_view text) const;

  // Where, in its scrambled form, a text of `length` characters that scrambles is written so that it can
  // be scrambled where it stands (scrambleInPlace): nothing when the runs would not leave it whole enough
  // for that, and scramble() must copy it instead.
  std::optional<std::size_t> placeOf(std::size_t length) const;
  // `out` holds the text of `length` characters at placeOf(length), and is `fillerLength()` longer: the
  // runs are put in around and into the text, which becomes what scramble() would give for it.
  void scrambleInPlace(std::string& out, std::size_t length) const;

private:
  std::size_t headLength(std::size_t length) const;
  void fill(char* at, int length) const;
  void insertRun(std::string& text, std::size_t at, int length) const;

  yumbora::config::AnswerFillerTable table_;
  FillerSource filler_;
};

}  // namespace standin
