/*
 * Turns plain bytes or text into the Base64 text of an AES cipher text and back. The text calls
 * wrap the byte calls, and those go through operat, so the length checks and cipher settings sit
 * in one place. Encrypting applies the cipher and then Base64; decrypting undoes them in reverse
 * order. A failure at any step ends the chain with nothing.
 */
#include "network/EasyAES.h"

#include "platform/foundation/Text.h"
#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

namespace yumbora {

using platform::security::Aes;
using platform::security::AesOperation;
using platform::security::AesPadding;
using platform::security::Base64;
using platform::security::Bytes;
using platform::security::ByteView;

EasyAES::EasyAES(std::string_view key, std::int32_t bit, std::string_view iv)
    : mBit(bit),
      mSize(bit == 256 ? 32 : 16),
      mPKey(platform::security::toBytes(key)),
      mPIV(platform::security::toBytes(iv)) {}

std::optional<Bytes> EasyAES::operat(std::int32_t operation, ByteView data) const {
  if (mPKey.size() < mSize || mPIV.size() < Aes::kBlockSize) return std::nullopt;
  // The operation is a plain integer; without this test a value such as 2 would fall through to
  // decrypting below.
  if (operation != kEncrypt && operation != kDecrypt) return std::nullopt;
  // A view of the first mSize bytes: a 40-byte key text with 256 bits uses 32 of them. The length
  // test above must come first, or the view would reach past the key.
  ByteView key(mPKey.data(), mSize);
  ByteView iv(mPIV.data(), Aes::kBlockSize);
  return Aes::cbc(operation == kEncrypt ? AesOperation::Encrypt : AesOperation::Decrypt, key, iv, data,
                  AesPadding::Pkcs7);
}

std::optional<Bytes> EasyAES::encryptData(ByteView plain) const {
  auto cipher = operat(kEncrypt, plain);
  if (!cipher) return std::nullopt;
  return platform::security::toBytes(Base64::encode(*cipher));
}

std::optional<Bytes> EasyAES::decryptData(ByteView base64) const {
  auto cipher = Base64::decode(base64);
  if (!cipher) return std::nullopt;
  return operat(kDecrypt, *cipher);
}

std::optional<std::string> EasyAES::encrypt(const std::optional<std::string>& plain) const {
  if (!plain) return std::nullopt;
  auto base64 = encryptData(platform::security::bytesOf(*plain));
  if (!base64) return std::nullopt;
  return platform::security::toText(*base64);
}

std::optional<std::string> EasyAES::decrypt(const std::optional<std::string>& base64) const {
  if (!base64) return std::nullopt;
  auto plain = decryptData(platform::security::bytesOf(*base64));
  if (!plain) return std::nullopt;
  std::string text = platform::security::toText(*plain);
  // A wrong key can still yield valid padding by chance, so the bytes are checked before they pass
  // as text.
  if (!platform::foundation::text::isValidUTF8(text)) return std::nullopt;
  return text;
}

}  // namespace yumbora
