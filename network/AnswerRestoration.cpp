#include "network/AnswerRestoration.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "config/BuildConfig.h"
#include "network/AnswerFillerRuns.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

namespace yumbora {

namespace {

using platform::security::Bytes;

// ASCII without a carriage return: every byte is one character. Written without a branch, so that the
// compiler checks many bytes at a time.
bool isOneBytePerCharacter(std::string_view text) {
  unsigned char found = 0;  // the high bit of any byte from 0x80 up, or of a carriage return
  for (char character : text) {
    const auto c = static_cast<unsigned char>(character);
    found |= static_cast<unsigned char>(c | (c == '\r' ? 0x80 : 0));
  }
  return found < 0x80;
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

// A body of one byte per character restored where it lies: its unscrambled spans Base64-decoded a piece at a
// time into a small buffer that stays in the cache, and decrypted from there into the body's front. Cipher
// text is three bytes for four characters, and the plain text no longer than the cipher text, so what is
// written stays behind what is still to be read: by at least a block from 64 bytes on.
constexpr std::size_t kRestoredInPlaceMinimum = 64;
constexpr std::size_t kRestorePieceCharacters = 16 * 1024;

Bytes restoreAnswerInPlace(Bytes body) {
  using platform::security::Aes;
  using platform::security::Base64PieceDecoder;
  const auto key = platform::security::bytesOf(config::answerKey());
  const auto iv = platform::security::bytesOf(config::answerIV());
  if (key.size() < 32 || iv.size() < Aes::kBlockSize) return {};
  platform::security::AesCbcDecryption decryption(key.first(32), iv.first(Aes::kBlockSize),
                                                  platform::security::AesPadding::Pkcs7);
  if (!decryption.ok()) return {};

  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  Base64PieceDecoder decoder;
  std::array<std::uint8_t, Base64PieceDecoder::addRoom(kRestorePieceCharacters) + 3> cipher;
  std::size_t cipherLength = 0;              // decoded, not yet decrypted
  std::size_t written = 0;                   // plain bytes at the body's front
  [[maybe_unused]] std::size_t readEnd = 0;  // where the text still to be read starts (checked by debug builds)
  auto decryptCipher = [&] {
    assert(written + cipherLength + Aes::kBlockSize <= readEnd);
    const auto plain = decryption.update(std::span(cipher.data(), cipherLength), body.data() + written);
    if (!plain) return false;
    written += *plain;
    cipherLength = 0;
    return true;
  };
  for (const auto& span : unscrambledSpans(text.size())) {
    for (std::size_t at = span.begin; at < span.end; at += kRestorePieceCharacters) {
      const auto piece = text.substr(at, std::min(kRestorePieceCharacters, span.end - at));
      if (cipherLength + Base64PieceDecoder::addRoom(piece.size()) > cipher.size() && !decryptCipher()) return {};
      const auto decoded = decoder.add(piece, cipher.data() + cipherLength);
      if (!decoded) return {};
      cipherLength += *decoded;
      readEnd = at + piece.size();
    }
  }
  if (cipherLength + 3 > cipher.size() && !decryptCipher()) return {};
  const auto last = decoder.finish(cipher.data() + cipherLength);
  if (!last) return {};
  cipherLength += *last;
  readEnd = body.size();
  if (!decryptCipher()) return {};
  const auto end = decryption.finish(body.data() + written);
  if (!end) return {};
  body.resize(written + *end);
  return body;
}

}  // namespace

platform::security::Bytes restoreAnswerBody(platform::security::Bytes body) {
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  if (isOneBytePerCharacter(text)) {
    if (body.size() >= kRestoredInPlaceMinimum) return restoreAnswerInPlace(std::move(body));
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
