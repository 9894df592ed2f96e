#include "platform/security/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>

namespace platform::security {
namespace {

// Written without a table or early exit, so that the compiler checks many characters at a time.
bool inAlphabet(std::string_view text) {
  unsigned char outside = 0;
  for (char character : text) {
    const auto c = static_cast<unsigned char>(character);
    const bool inside = (static_cast<unsigned char>(c - 'A') < 26) | (static_cast<unsigned char>(c - 'a') < 26) |
                        (static_cast<unsigned char>(c - '0') < 10) | (c == '+') | (c == '/');
    outside |= static_cast<unsigned char>(!inside);
  }
  return outside == 0;
}

}  // namespace

std::string Base64::encode(ByteView bytes) {
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  // OpenSSL takes an int length: long inputs go in whole groups of three bytes.
  constexpr std::size_t kChunk = 3 * (1u << 28);
  std::size_t written = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t length = std::min(kChunk, bytes.size() - at);
    written += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                        bytes.data() + at, static_cast<int>(length)));
  }
  text.resize(written);
  return text;
}

std::optional<std::size_t> Base64::decodeInto(std::string_view text, std::uint8_t* out) {
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  if (text.empty()) return 0;
  const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
  // OpenSSL's decoder takes "=" anywhere and white space at the ends, so the strict form is checked first.
  if (!inAlphabet(text.substr(0, text.size() - padding))) return std::nullopt;
  const int decoded =
      EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  return static_cast<std::size_t>(decoded) - padding;
}

std::optional<Bytes> Base64::decode(std::string_view text) {
  Bytes bytes(decodeRoom(text));
  auto length = decodeInto(text, bytes.data());
  if (!length) return std::nullopt;
  bytes.resize(*length);
  return bytes;
}

}  // namespace platform::security
