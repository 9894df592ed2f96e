#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/security/Bytes.h"

namespace yumbora {

// AES in CBC mode with PKCS#7 padding, the key and IV given as text. The key
// length follows the bit count: 32 bytes for 256, 16 bytes for any other
// value; a longer key text is cut there. A key or IV text too short for that
// gives nothing from every operation.
class EasyAES {
public:
  enum Operation : std::int32_t { kEncrypt = 0, kDecrypt = 1 };

  EasyAES(std::string_view key, std::int32_t bit, std::string_view iv);
  // AES-128.
  EasyAES(std::string_view key, std::string_view iv) : EasyAES(key, 128, iv) {}

  std::int32_t bit() const { return mBit; }
  std::uint32_t keySize() const { return mSize; }

  std::optional<platform::security::Bytes> operat(std::int32_t operation, platform::security::ByteView data) const;
  // The Base64 text of the cipher text, as bytes.
  std::optional<platform::security::Bytes> encryptData(platform::security::ByteView plain) const;
  // Takes the Base64 text of a cipher text, as bytes; gives the plain bytes.
  std::optional<platform::security::Bytes> decryptData(platform::security::ByteView base64) const;
  std::optional<std::string> encrypt(const std::optional<std::string>& plain) const;
  // Nothing as well when the plain bytes are not UTF-8 text.
  std::optional<std::string> decrypt(const std::optional<std::string>& base64) const;

private:
  std::int32_t mBit;
  std::uint32_t mSize;
  platform::security::Bytes mPKey;
  platform::security::Bytes mPIV;
};

}  // namespace yumbora
