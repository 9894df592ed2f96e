#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Slow salted password hashes: PBKDF2-HMAC-SHA256 with a random 16-byte salt,
// kept as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64 parts).
class PasswordHash {
public:
  static constexpr int kIterations = 210000;

  static std::string make(std::string_view password, int iterations = kIterations);
  // False for a wrong password and for a stored value that is not such a hash.
  static bool verify(std::string_view password, std::string_view stored);
};

// Hex SHA-256 of a text; session tokens and one-time codes are kept only so.
std::string sha256Hex(std::string_view text);
// `bytes` random bytes from OpenSSL, as lower-case hex.
std::string randomHex(int bytes);
// A random number from OpenSSL; throws when OpenSSL has no random bytes to give.
std::uint32_t randomNumber();

}  // namespace standin
