#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace standin {

// HMAC-SHA256 under the service's own secret, for values that are stored only
// to be recognised again (session and reset tokens, one-time codes): without
// the secret a copy of the database does not let anyone test guesses.
class KeyedHash {
public:
  // Reads the secret kept in `file`, first making one (32 random bytes, a
  // file readable by its owner only). Throws std::runtime_error when it cannot.
  static KeyedHash fromFile(const std::filesystem::path& file);
  explicit KeyedHash(std::string secret) : secret_(std::move(secret)) {}

  // Lower-case hex.
  std::string operator()(std::string_view text) const;

private:
  std::string secret_;
};

}  // namespace standin
