/*
 * Encrypts and decrypts byte data with AES in CBC mode, deriving key and IV from texts. The public
 * methods all end in run, which derives both and makes the cipher call; they differ in how padding
 * is treated and where the key comes from. Failure is reported as an empty optional, passed on
 * from step to step.
 */
#include "network/DataEncryption.h"

#include "config/BuildConfig.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"
#include "platform/security/Md5.h"

namespace yumbora {

using platform::security::Aes;
using platform::security::AesOperation;
using platform::security::AesPadding;
using platform::security::Md5;
using platform::security::Md5Digest;

namespace {

// An MD5 digest is 16 bytes, which is both the AES-128 key size and the block size an IV needs, so
// one helper serves for both. Text after a zero byte has no effect: "ab\0cd" gives the same digest
// as "ab".
Md5Digest derived(std::string_view text) {
  auto zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return Md5::digest(platform::security::bytesOf(text));
}

// Only a missing IV keeps the zero block; an IV text that is present is always digested, even when
// it has no characters.
std::optional<DataEncryption::Bytes> run(AesOperation operation, DataEncryption::ByteView data, std::string_view key,
                                         std::optional<std::string_view> iv, AesPadding padding) {
  const Md5Digest derivedKey = derived(key);
  Md5Digest derivedIV{};
  if (iv) derivedIV = derived(*iv);
  return Aes::cbc(operation, derivedKey, derivedIV, data, padding);
}

}  // namespace

std::optional<DataEncryption::Bytes> DataEncryption::AES128EncryptWithKey(ByteView data, std::string_view key,
                                                                          std::string_view iv) {
  return run(AesOperation::Encrypt, data, key, iv, AesPadding::Pkcs7);
}

std::optional<DataEncryption::Bytes> DataEncryption::AES128DecryptWithKey(ByteView data, std::string_view key,
                                                                          std::string_view iv) {
  auto plain = run(AesOperation::Decrypt, data, key, iv, AesPadding::None);
  // The emptiness check must come first, because back() on an empty buffer is undefined.
  if (!plain || plain->empty()) return std::nullopt;
  const std::size_t padding = plain->back();
  if (padding > plain->size()) return std::nullopt;
  // A 32-byte result whose last byte is 5 is cut to 27 bytes; a count equal to the size leaves an
  // empty result, not a failure.
  plain->resize(plain->size() - padding);
  return plain;
}

std::optional<DataEncryption::Bytes> DataEncryption::AES128Operation(std::uint32_t operation, ByteView data,
                                                                     std::string_view key,
                                                                     std::optional<std::string_view> iv) {
  // The operation arrives as a plain number, so values other than the two enumerators are turned
  // away before the choice below, which would otherwise treat them as decryption.
  if (operation != kEncrypt && operation != kDecrypt) return std::nullopt;
  return run(operation == kEncrypt ? AesOperation::Encrypt : AesOperation::Decrypt, data, key, iv, AesPadding::None);
}

std::optional<DataEncryption::Bytes> DataEncryption::AES128EncryptedDataWithKey(ByteView data, std::string_view key,
                                                                                std::optional<std::string_view> iv) {
  return AES128Operation(kEncrypt, data, key, iv);
}

std::optional<DataEncryption::Bytes> DataEncryption::AES128DecryptedDataWithKey(ByteView data, std::string_view key,
                                                                                std::optional<std::string_view> iv) {
  return AES128Operation(kDecrypt, data, key, iv);
}

// The cipher text is longer than the input, since PKCS#7 always adds 1 to 16 bytes: 20 bytes
// become 32, and 16 also become 32.
std::optional<DataEncryption::Bytes> DataEncryption::AES128EncryptedData(ByteView plain) {
  auto cipher = AES128EncryptWithKey(plain, config::dataKey(), config::dataIV());
  if (!cipher) return std::nullopt;
  return platform::security::toBytes(platform::security::Base64::encode(*cipher));
}

// Undoes the two steps in reverse: Base64 first, then the cipher.
std::optional<DataEncryption::Bytes> DataEncryption::AES128DecryptedData(ByteView base64) {
  auto cipher = platform::security::Base64::decode(base64);
  if (!cipher) return std::nullopt;
  return AES128DecryptWithKey(*cipher, config::dataKey(), config::dataIV());
}

}  // namespace yumbora
