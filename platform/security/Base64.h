#pragma once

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

}  // namespace platform::security
