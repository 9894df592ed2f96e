#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// AES-256-CBC with PKCS#7 padding and the answer key and IV, as the app
// decrypts every HTTP 200 answer. Only the first 32 key bytes and 16 IV bytes
// are used.
class AnswerCipher {
public:
  // Throws std::invalid_argument for a key under 32 or an IV under 16 bytes.
  AnswerCipher(std::string_view key, std::string_view iv);

  // The cipher with the build's answer key and IV.
  static const AnswerCipher& configured();

  // The Base64 text of the cipher text of `plain`.
  std::string encrypt(std::string_view plain) const;
  // The same text written at `out`, which has room for encodedLength(plain.size()) characters and one more
  // (the encoder ends each piece it writes with a NUL).
  void encryptInto(std::string_view plain, char* out) const;
  // How long the Base64 text of a plain text of `length` bytes is.
  static std::size_t encodedLength(std::size_t length);
  // Nothing when `base64` is not padded Base64 or does not decrypt.
  std::optional<std::string> decrypt(std::string_view base64) const;

private:
  std::string key_;
  std::string iv_;
};

// RFC 4648 Base64, standard alphabet, "=" padding.
std::string base64Encode(std::string_view bytes);
// Strict: nothing for a character outside the alphabet or missing padding.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace standin
