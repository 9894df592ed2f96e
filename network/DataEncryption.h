#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/security/Bytes.h"

namespace yumbora {

// AES-128 in CBC mode over data, with the key and IV made from texts by MD5
// (of the text's bytes up to the first zero byte). Nothing in the app calls it;
// it is kept as part of the transport's toolkit.
class DataEncryption {
public:
  using Bytes = platform::security::Bytes;
  using ByteView = platform::security::ByteView;
  enum Operation : std::uint32_t { kEncrypt = 0, kDecrypt = 1 };

  DataEncryption() = delete;

  // PKCS#7 padding added.
  static std::optional<Bytes> AES128EncryptWithKey(ByteView data, std::string_view key, std::string_view iv);
  // Decrypted without a padding check; the last plain byte counts the bytes
  // dropped. Nothing when it counts more bytes than there are.
  static std::optional<Bytes> AES128DecryptWithKey(ByteView data, std::string_view key, std::string_view iv);
  // No padding: the data must be whole 16-byte blocks. Without an IV text the
  // IV is sixteen zero bytes.
  static std::optional<Bytes> AES128Operation(std::uint32_t operation, ByteView data, std::string_view key,
                                              std::optional<std::string_view> iv);
  static std::optional<Bytes> AES128EncryptedDataWithKey(ByteView data, std::string_view key,
                                                         std::optional<std::string_view> iv = std::nullopt);
  static std::optional<Bytes> AES128DecryptedDataWithKey(ByteView data, std::string_view key,
                                                         std::optional<std::string_view> iv = std::nullopt);

  // With the configured data key and IV: plain data to Base64 text (as bytes),
  // and back.
  static std::optional<Bytes> AES128EncryptedData(ByteView plain);
  static std::optional<Bytes> AES128DecryptedData(ByteView base64);
};

}  // namespace yumbora
