#include "network/AnswerRestoration.h"

#include <cstring>
#include <string>
#include <string_view>

#include "config/BuildConfig.h"
#include "network/AnswerFillerRuns.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

namespace yumbora {

namespace {

using platform::security::Bytes;

// ASCII without a carriage return: every byte is one character. Eight bytes at a time.
bool isOneBytePerCharacter(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kReturns = 0x0D0D0D0D0D0D0D0DULL;
  std::uint64_t found = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t returns = word ^ kReturns;  // a zero byte where a carriage return was
    found |= (word & kHighBits) | ((returns - kOnes) & ~returns & kHighBits);
  }
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    found |= c >= 0x80 || c == '\r' ? kHighBits : 0;
  }
  return found == 0;
}

// Base64 text to cipher text to the answer, in one buffer that leaves the JSON parser's padding after it.
Bytes decryptAnswer(std::string_view base64) {
  const auto key = platform::security::bytesOf(config::answerKey());
  const auto iv = platform::security::bytesOf(config::answerIV());
  if (key.size() < 32 || iv.size() < platform::security::Aes::kBlockSize) return {};
  Bytes bytes;
  bytes.reserve(platform::security::Base64::decodeRoom(base64) + platform::foundation::JsonDocument::kPadding);
  bytes.resize(platform::security::Base64::decodeRoom(base64));
  auto cipherLength = platform::security::Base64::decodeInto(base64, bytes.data());
  if (!cipherLength) return {};
  auto plainLength = platform::security::Aes::decryptInPlace(
      key.first(32), iv.first(platform::security::Aes::kBlockSize), std::span(bytes.data(), *cipherLength),
      platform::security::AesPadding::Pkcs7);
  if (!plainLength) return {};
  bytes.resize(*plainLength);
  return bytes;
}

}  // namespace

platform::security::Bytes restoreAnswerBody(platform::security::Bytes body) {
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  if (isOneBytePerCharacter(text)) {
    // The text without its filler runs, gathered once.
    std::string base64;
    base64.reserve(text.size());
    for (const auto& span : unscrambledSpans(text.size()))
      base64.append(text.substr(span.begin, span.end - span.begin));
    return decryptAnswer(base64);
  }
  if (!platform::foundation::isValidUTF8Quickly(text)) return body;
  // Other characters are removed by whole user-perceived characters; unscrambleAnswerText leaves texts under
  // the threshold unchanged.
  std::string unscrambled = unscrambleAnswerText(text);
  return decryptAnswer(unscrambled);
}

}  // namespace yumbora
