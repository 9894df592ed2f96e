/*
 * Converts between bytes and hex text for tests.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/security/Bytes.h"

namespace platform::security::testing {

inline Bytes fromHex(std::string_view hex) {
  Bytes bytes;
  // Reads whole pairs only, so "abc" gives just 0xab; std::stoi throws when a pair does not start
  // with a hex digit.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

inline std::string toHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t byte : bytes) {
    // High half first: 0xAF becomes "af".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

}  // namespace platform::security::testing
