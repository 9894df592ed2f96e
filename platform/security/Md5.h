/*
 * Computes the 16-byte MD5 digest of a byte view in one call.
 */
#pragma once

#include <array>
#include <cstdint>

#include "platform/security/Bytes.h"

namespace platform::security {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
public:
  static Md5Digest digest(ByteView bytes);
};

}  // namespace platform::security
