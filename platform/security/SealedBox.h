#pragma once

#include <cstddef>
#include <optional>

#include "platform/security/Bytes.h"

namespace platform::security {

// Authenticated encryption with AES-256-GCM. A sealed box is a random 12-byte
// nonce, the cipher text and the 16-byte tag. Opening fails on any change to
// the box or to the associated data, and with any other key.
class SealedBox {
public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;

  static std::optional<Bytes> seal(ByteView key, ByteView plain, ByteView associatedData);
  static std::optional<Bytes> open(ByteView key, ByteView box, ByteView associatedData);
};

}  // namespace platform::security
