#pragma once

#include <optional>
#include <string>

#include "config/BuildConfig.h"
#include "service/AnswerCipher.h"
#include "service/AnswerScrambler.h"

namespace standin::testing {

// The app's side of the answer protocol, written from its description: remove
// the filler runs (texts of 88+ characters), then Base64-decode and decrypt.
// Answer texts are ASCII, so characters are bytes here.
inline std::string unscramble(std::string text, const yumbora::config::AnswerFillerTable& table) {
  for (int i = 0; i < table.fromEnd.length; ++i) text.erase(text.size() - table.fromEnd.distance, 1);
  text.erase(0, table.leadingLength);
  for (const auto& run : table.fromStart)
    for (int i = 0; i < run.length; ++i) text.erase(run.offset, 1);
  return text;
}

inline std::optional<std::string> restore(const std::string& body) {
  std::string text =
      body.size() >= AnswerScrambler::kScrambledMinimum ? unscramble(body, yumbora::config::answerFillerTable()) : body;
  return AnswerCipher::configured().decrypt(text);
}

}  // namespace standin::testing
