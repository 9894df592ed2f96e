/*
 * Turns answer text into Base64 of its AES-256-CBC cipher text, and back. Encryption works through
 * the text in pieces, encoding each as soon as it is encrypted, while decryption decodes
 * everything first and then runs the cipher once. Failure is reported differently in the two
 * directions: encryption throws, whereas decryption returns nothing, since its input may simply be
 * malformed. Each call makes its own OpenSSL context and the key and IV stay as constructed, so
 * one instance can serve many callers.
 */
#include "service/AnswerCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "config/BuildConfig.h"

namespace standin {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char c) {
  auto at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> runCipher(bool encrypt, const std::string& key, const std::string& iv,
                                     std::string_view input) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  auto* k = reinterpret_cast<const unsigned char*>(key.data());
  auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
  // One block more than the input, as OpenSSL may write up to that much beyond it; the surplus is
  // cut off once the real length is known.
  std::string out(input.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return std::nullopt;
  // When decrypting, this is where bad padding, or input that is not whole 16-byte blocks, is
  // found out.
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

AnswerCipher::AnswerCipher(std::string_view key, std::string_view iv) {
  // OpenSSL gets bare pointers to these bytes and reads 32 and 16 of them without knowing their
  // lengths, so shorter values must be stopped here.
  if (key.size() < 32 || iv.size() < 16) throw std::invalid_argument("answer key needs 32 bytes and IV 16 bytes");
  key_ = std::string(key.substr(0, 32));
  iv_ = std::string(iv.substr(0, 16));
}

const AnswerCipher& AnswerCipher::configured() {
  // Built on the first call, so a build key or IV that is too short throws there and not at
  // program start.
  static const AnswerCipher cipher(yumbora::config::answerKey(), yumbora::config::answerIV());
  return cipher;
}

std::size_t AnswerCipher::encodedLength(std::size_t length) {
  constexpr std::size_t kBlock = 16;
  // Padding adds 1 to 16 bytes, a full block when the length is already a multiple of 16, and
  // Base64 then turns each started group of 3 into 4 characters. So 15 bytes become 16 and then 24
  // characters; 16 bytes become 32 and then 44.
  return ((length / kBlock + 1) * kBlock + 2) / 3 * 4;
}

std::string AnswerCipher::encrypt(std::string_view plain) const {
  std::string out(encodedLength(plain.size()), '\0');
  encryptInto(plain, out.data());
  return out;
}

// Encrypted and encoded a piece at a time, so the cipher text is Base64 text while it is still in the cache,
// rather than written out whole and read back.
void AnswerCipher::encryptInto(std::string_view plain, char* out) const {
  constexpr std::size_t kPiece = 16 * 3 * 512;  // whole cipher blocks and whole Base64 groups
  constexpr std::size_t kBlock = 16;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  auto fail = [] { return std::runtime_error("AES encryption failed"); };
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.data()),
                         reinterpret_cast<const unsigned char*>(iv_.data())) != 1)
    throw fail();
  // Room for a full piece, the up to 2 bytes carried over and the final padding block.
  unsigned char piece[kPiece + 2 * kBlock];
  std::size_t pending = 0;  // cipher bytes not yet encoded: fewer than 3 between pieces
  auto* o = reinterpret_cast<unsigned char*>(out);
  auto encode = [&](std::size_t bytes) {
    o += EVP_EncodeBlock(o, piece, static_cast<int>(bytes));
    // Moves the bytes not yet encoded to the front, where the next cipher output is appended to
    // them.
    std::memmove(piece, piece + bytes, pending - bytes);
    pending -= bytes;
  };
  for (std::size_t at = 0; at < plain.size(); at += kPiece) {
    std::size_t length = std::min(kPiece, plain.size() - at);
    int got = 0;
    if (EVP_EncryptUpdate(ctx.get(), piece + pending, &got, reinterpret_cast<const unsigned char*>(plain.data()) + at,
                          static_cast<int>(length)) != 1)
      throw fail();
    pending += static_cast<std::size_t>(got);
    // Only whole groups of 3 are encoded here, because a partial one would put "=" in the middle
    // of the text. For 20 plain bytes the update gives 16: 15 are encoded as 20 characters and 1
    // waits. The final block makes that 17, encoded as 24, for 44 in all.
    encode(pending / 3 * 3);
  }
  int tail = 0;
  // Runs for empty text too, which still gives one block of padding and so 24 characters.
  if (EVP_EncryptFinal_ex(ctx.get(), piece + pending, &tail) != 1) throw fail();
  pending += static_cast<std::size_t>(tail);
  encode(pending);
}

std::optional<std::string> AnswerCipher::decrypt(std::string_view base64) const {
  auto sealed = base64Decode(base64);
  if (!sealed) return std::nullopt;
  return runCipher(false, key_, iv_, *sealed);
}

std::string base64Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  // The encoder also writes a NUL after its output, which lands on the string's own terminator.
  if (out.empty()) return out;
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  // OpenSSL's decoder forgives spaces around the text and padding inside it: the text is checked first.
  std::size_t pads = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  // Stops before the padding counted above, so an "=" anywhere else is refused as outside the
  // alphabet.
  for (std::size_t i = 0; i + pads < text.size(); ++i)
    if (alphabetIndex(text[i]) < 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // The decoder counts 3 bytes for every 4 characters, padding included. "TQ==" gives 3, and
  // taking off its 2 pads leaves the single byte "M".
  out.resize(static_cast<std::size_t>(written) - pads);
  return out;
}

}  // namespace standin
