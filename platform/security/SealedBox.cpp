/*
 * Encrypts and authenticates bytes with AES-256-GCM into a box laid out as nonce, cipher text and
 * tag. Both seal and open check the sizes and let startGcm prepare the context with key, nonce and
 * associated data. Then seal appends the tag, while open checks it before giving out any plain
 * text.
 */
#include "platform/security/SealedBox.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/security/CipherContext.h"
#include "platform/security/RandomBytes.h"

namespace platform::security {
namespace {

// OpenSSL takes int lengths. Half the int range, 1073741823 bytes, keeps the casts below from
// overflowing.
constexpr std::size_t kLargest = static_cast<std::size_t>(std::numeric_limits<int>::max()) / 2;

// The order is fixed: cipher, nonce length, key and nonce, then associated data, all before the
// text.
CipherContext startGcm(ByteView key, ByteView nonce, ByteView associatedData, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return nullptr;
  int mode = encrypt ? 1 : 0;
  // Key and nonce stay null here because the nonce length must be set before the nonce is read.
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, mode) != 1) return nullptr;
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1)
    return nullptr;
  if (EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), mode) != 1) return nullptr;
  int ignored = 0;
  // A null output pointer marks the input as associated data, which is authenticated but not
  // encrypted.
  if (!associatedData.empty() && EVP_CipherUpdate(context.get(), nullptr, &ignored, associatedData.data(),
                                                  static_cast<int>(associatedData.size())) != 1)
    return nullptr;
  return context;
}

}  // namespace

std::optional<Bytes> SealedBox::seal(ByteView key, ByteView plain, ByteView associatedData) {
  if (key.size() != kKeySize || plain.size() > kLargest || associatedData.size() > kLargest) return std::nullopt;
  // Each box gets a fresh nonce; repeating one under the same key breaks GCM's secrecy and its
  // authentication.
  std::optional<Bytes> nonce = randomBytes(kNonceSize);
  if (!nonce) return std::nullopt;
  CipherContext context = startGcm(key, *nonce, associatedData, true);
  if (!context) return std::nullopt;

  Bytes box(kNonceSize + plain.size() + kTagSize);
  std::copy(nonce->begin(), nonce->end(), box.begin());
  std::uint8_t* cipher = box.data() + kNonceSize;
  int written = 0;
  if (!plain.empty() &&
      EVP_CipherUpdate(context.get(), cipher, &written, plain.data(), static_cast<int>(plain.size())) != 1)
    return std::nullopt;
  std::uint8_t scratch[16];
  int finalWritten = 0;
  if (EVP_CipherFinal_ex(context.get(), scratch, &finalWritten) != 1) return std::nullopt;
  // The tag exists only once encryption is finished, so it is fetched after the final call.
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) != 1)
    return std::nullopt;
  return box;
}

std::optional<Bytes> SealedBox::open(ByteView key, ByteView box, ByteView associatedData) {
  // The lower bound keeps the cipher length below from wrapping; a box of just nonce and tag holds
  // an empty text.
  if (key.size() != kKeySize || box.size() < kNonceSize + kTagSize || box.size() > kLargest ||
      associatedData.size() > kLargest)
    return std::nullopt;
  ByteView nonce = box.first(kNonceSize);
  ByteView cipher = box.subspan(kNonceSize, box.size() - kNonceSize - kTagSize);
  Bytes tag(box.end() - kTagSize, box.end());
  CipherContext context = startGcm(key, nonce, associatedData, false);
  if (!context) return std::nullopt;

  Bytes plain(cipher.size());
  int written = 0;
  if (!cipher.empty() &&
      EVP_CipherUpdate(context.get(), plain.data(), &written, cipher.data(), static_cast<int>(cipher.size())) != 1)
    return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) return std::nullopt;
  // GCM writes nothing when finishing; the scratch block keeps the pointer valid for an empty text.
  std::uint8_t scratch[16];
  int finalWritten = 0;
  // This call compares the tag. Until it succeeds the decrypted bytes are unverified, so a failure
  // drops them.
  if (EVP_CipherFinal_ex(context.get(), scratch, &finalWritten) != 1) return std::nullopt;
  return plain;
}

}  // namespace platform::security
