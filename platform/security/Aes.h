#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/security/Bytes.h"
#include "platform/security/CipherContext.h"

namespace platform::security {

enum class AesOperation { Encrypt, Decrypt };

enum class AesPadding {
  Pkcs7,  // encryption always adds 1..16 bytes; decryption checks and strips them
  None,   // the input must be a whole number of blocks; output has the input's length
};

// AES in CBC mode. The key is 16, 24 or 32 bytes (AES-128, -192, -256) and the
// IV 16 bytes. Every failure (another key or IV length, a partial block without
// padding, bad padding) gives nothing; nothing throws.
class Aes {
public:
  static constexpr std::size_t kBlockSize = 16;

  static std::optional<Bytes> cbc(AesOperation operation, ByteView key, ByteView iv, ByteView input,
                                  AesPadding padding);

  static std::optional<Bytes> encrypt(ByteView key, ByteView iv, ByteView plain, AesPadding padding) {
    return cbc(AesOperation::Encrypt, key, iv, plain, padding);
  }
  static std::optional<Bytes> decrypt(ByteView key, ByteView iv, ByteView cipher, AesPadding padding) {
    return cbc(AesOperation::Decrypt, key, iv, cipher, padding);
  }
  // Decrypts `data` where it lies, for large inputs; the plain text's length (it starts at data.data()),
  // or nothing as cbc fails.
  static std::optional<std::size_t> decryptInPlace(ByteView key, ByteView iv, std::span<std::uint8_t> data,
                                                   AesPadding padding);
};

// AES-CBC decryption of one cipher text that comes in consecutive pieces, into the caller's buffers, with
// what Aes::decrypt checks. With padding the plain text lags a block behind the cipher text until finish.
class AesCbcDecryption {
public:
  // Check the result with ok(): a key or IV of another length is refused.
  AesCbcDecryption(ByteView key, ByteView iv, AesPadding padding);

  bool ok() const { return context_ != nullptr; }
  // Decrypts `cipher` into `out`, which has room for cipher.size() + kBlockSize bytes and does not overlap
  // `cipher`; the bytes written, or nothing on failure.
  std::optional<std::size_t> update(ByteView cipher, std::uint8_t* out);
  // Writes the last plain bytes into `out` (room for kBlockSize); nothing when a block is partial or
  // the padding is wrong.
  std::optional<std::size_t> finish(std::uint8_t* out);

private:
  CipherContext context_;
};

}  // namespace platform::security
