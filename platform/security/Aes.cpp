/*
 * Encrypts and decrypts AES-CBC through OpenSSL's EVP interface, either a whole buffer in one call
 * or a stream in pieces. The key length picks the cipher, and failures come back as an empty
 * optional. CBC carries no integrity check, so a success does not show that the key was right or
 * the data unaltered.
 */
#include "platform/security/Aes.h"

#include <openssl/evp.h>

#include <limits>
#include <utility>

#include "platform/security/CipherContext.h"

namespace platform::security {
namespace {

// OpenSSL reads as many key bytes as the cipher needs and is not told the length, so only an exact
// match gets a cipher; null makes the callers fail.
const EVP_CIPHER* cbcCipher(std::size_t keyLength) {
  switch (keyLength) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<Bytes> Aes::cbc(AesOperation operation, ByteView key, ByteView iv, ByteView input, AesPadding padding) {
  const EVP_CIPHER* cipher = cbcCipher(key.size());
  if (cipher == nullptr || iv.size() != kBlockSize) return std::nullopt;
  // EVP lengths are ints. One block is kept in reserve because the output can be up to 16 bytes
  // longer than the input.
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlockSize) return std::nullopt;
  if (padding == AesPadding::None && input.size() % kBlockSize != 0) return std::nullopt;

  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return std::nullopt;
  int encrypt = operation == AesOperation::Encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt) != 1) return std::nullopt;
  EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Pkcs7 ? 1 : 0);

  // Pkcs7 adds 1 to 16 bytes. Encrypting 20 bytes writes 16 in the update and 16 in the final
  // step, 32 in total; 16 bytes of input also become 32.
  Bytes output(input.size() + kBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    return std::nullopt;
  int finalWritten = 0;
  // When decrypting with Pkcs7, wrong padding or an incomplete last block shows up here.
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) return std::nullopt;
  output.resize(static_cast<std::size_t>(written + finalWritten));
  return output;
}

// Returns the plaintext length; bytes of `data` past it are leftovers. After a failure part of the
// buffer may already be overwritten.
std::optional<std::size_t> Aes::decryptInPlace(ByteView key, ByteView iv, std::span<std::uint8_t> data,
                                               AesPadding padding) {
  const EVP_CIPHER* cipher = cbcCipher(key.size());
  if (cipher == nullptr || iv.size() != kBlockSize) return std::nullopt;
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlockSize) return std::nullopt;
  if (data.size() % kBlockSize != 0) return std::nullopt;

  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return std::nullopt;
  if (EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) != 1) return std::nullopt;
  EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Pkcs7 ? 1 : 0);
  // OpenSSL decrypts in place when input and output are the same bytes; with padding it keeps the last
  // block back until the end, so the output never runs ahead of the input.
  int written = 0;
  if (EVP_DecryptUpdate(context.get(), data.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
    return std::nullopt;
  int finalWritten = 0;
  if (EVP_DecryptFinal_ex(context.get(), data.data() + written, &finalWritten) != 1) return std::nullopt;
  return static_cast<std::size_t>(written + finalWritten);
}

void CipherContextFree::operator()(evp_cipher_ctx_st* context) const { EVP_CIPHER_CTX_free(context); }

// A bad key or iv length leaves context_ empty, which update and finish then report as a failure.
AesCbcDecryption::AesCbcDecryption(ByteView key, ByteView iv, AesPadding padding) {
  const EVP_CIPHER* cipher = cbcCipher(key.size());
  if (cipher == nullptr || iv.size() != Aes::kBlockSize) return;
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) != 1) return;
  EVP_CIPHER_CTX_set_padding(context.get(), padding == AesPadding::Pkcs7 ? 1 : 0);
  context_ = std::move(context);
}

// The count can differ from the size of the piece: with Pkcs7, a first piece of 32 bytes writes 16
// and holds back the last block, which a following 16 bytes releases. `out` needs room for the
// piece plus one block.
std::optional<std::size_t> AesCbcDecryption::update(ByteView cipher, std::uint8_t* out) {
  if (!context_) return std::nullopt;
  if (cipher.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Aes::kBlockSize) return std::nullopt;
  int written = 0;
  if (EVP_DecryptUpdate(context_.get(), out, &written, cipher.data(), static_cast<int>(cipher.size())) != 1)
    return std::nullopt;
  return static_cast<std::size_t>(written);
}

// Call after the last piece, with `out` just past the bytes written so far. With Pkcs7 it writes
// the held block less its padding, 0 to 15 bytes; without padding it writes nothing and fails if
// the total was not a multiple of 16.
std::optional<std::size_t> AesCbcDecryption::finish(std::uint8_t* out) {
  if (!context_) return std::nullopt;
  int written = 0;
  if (EVP_DecryptFinal_ex(context_.get(), out, &written) != 1) return std::nullopt;
  return static_cast<std::size_t>(written);
}

}  // namespace platform::security
