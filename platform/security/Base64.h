#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/security/Bytes.h"

namespace platform::security {

// Base64 with the standard alphabet ("+" and "/") and "=" padding.
//
// Decoding is strict: the length must be a multiple of four, padding is
// required, and any character outside the alphabet (line breaks and other
// white space included) refuses the whole text. Unused bits in the last
// character are not checked, so "QR==" decodes like "QQ==".
class Base64 {
public:
  static std::string encode(ByteView bytes);
  static std::optional<Bytes> decode(std::string_view text);
  static std::optional<Bytes> decode(ByteView text) {
    return decode(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  }
  // The room decodeInto needs for `text`: three bytes for every four characters.
  static std::size_t decodeRoom(std::string_view text) { return text.size() / 4 * 3; }
  // Decodes into `out` (decodeRoom(text) bytes); the decoded length, or nothing as decode refuses.
  static std::optional<std::size_t> decodeInto(std::string_view text, std::uint8_t* out);
};

// Decodes one Base64 text that comes in consecutive pieces, exactly as Base64::decode decodes the pieces
// joined, without joining them. The bytes of a group of four characters are written once a later
// character shows that the group is not the last, which may carry padding; finish writes the last.
// Once the text is refused, every later call refuses too.
class Base64PieceDecoder {
public:
  // The room add needs for a piece of `pieceLength` characters.
  static constexpr std::size_t addRoom(std::size_t pieceLength) { return (pieceLength / 4 + 1) * 3; }

  // Decodes the groups that `piece` completes into `out`; the bytes written, or nothing when refused.
  std::optional<std::size_t> add(std::string_view piece, std::uint8_t* out);
  // Decodes the last group into `out` (room for three bytes); the bytes written, or nothing when the
  // whole text is refused.
  std::optional<std::size_t> finish(std::uint8_t* out);

private:
  std::optional<std::size_t> refuse() {
    refused_ = true;
    return std::nullopt;
  }

  char held_[4] = {};
  std::size_t heldCount_ = 0;
  bool refused_ = false;
};

}  // namespace platform::security
