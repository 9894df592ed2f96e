/*
 * Makes and checks salted password hashes, and supplies the SHA-256 and random helpers, all on top
 * of OpenSSL. make writes the scheme and iteration count beside the salt and hash, and verify
 * derives with those stored values, so hashes made with another count still verify.
 */
#include "service/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

#include "service/AnswerCipher.h"

namespace standin {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kHashBytes = 32;

std::string derive(std::string_view password, std::string_view salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

std::string randomBytes(int count) {
  std::string out(static_cast<std::size_t>(count), '\0');
  // Throws on failure, because the buffer would otherwise go out as the zeros it was filled with.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1) throw std::runtime_error("no random bytes");
  return out;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept: "a$$b" gives
// three, and an empty text gives one.
std::vector<std::string_view> splitDollar(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto end = text.find('$', start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string PasswordHash::make(std::string_view password, int iterations) {
  std::string salt = randomBytes(16);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + base64Encode(salt) + "$" +
         base64Encode(derive(password, salt, iterations));
}

bool PasswordHash::verify(std::string_view password, std::string_view stored) {
  auto parts = splitDollar(stored);
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  int iterations = 0;
  for (char c : parts[1]) {
    // The bound is tested before each digit is added, so the largest possible result is 10000000 *
    // 10 + 9 = 100000009, which fits an int.
    if (c < '0' || c > '9' || iterations > 10'000'000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  auto salt = base64Decode(parts[2]);
  auto hash = base64Decode(parts[3]);
  // An empty count leaves iterations at 0 and is refused here. The size check matters because the
  // comparison below reads kHashBytes from both sides.
  if (iterations <= 0 || !salt || !hash || hash->size() != kHashBytes) return false;
  std::string candidate = derive(password, *salt, iterations);
  // Takes the same time wherever the bytes differ, so timing does not show how much of the hash
  // matched.
  return CRYPTO_memcmp(candidate.data(), hash->data(), kHashBytes) == 0;
}

std::string sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : digest) {
    // High half first: 0x2f becomes "2", then "f".
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string randomHex(int bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : randomBytes(bytes)) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::uint32_t randomNumber() {
  std::uint32_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
    throw std::runtime_error("no random bytes");
  return value;
}

}  // namespace standin
