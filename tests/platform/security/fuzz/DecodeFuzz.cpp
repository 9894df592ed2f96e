#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/security/Aes.h"
#include "platform/security/Base64.h"

using namespace platform::security;

// Any text either decodes to bytes that encode back to a text that decodes
// alike, or is refused; decryption of anything never crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteView input(data, size);
  std::optional<Bytes> decoded = Base64::decode(input);
  if (decoded) {
    std::string encoded = Base64::encode(*decoded);
    if (encoded.size() != size || Base64::decode(encoded) != decoded) std::abort();
    static const Bytes kKey(32, 0x11), kIv(16, 0x22);
    for (AesPadding padding : {AesPadding::Pkcs7, AesPadding::None}) {
      std::optional<Bytes> plain = Aes::decrypt(kKey, kIv, *decoded, padding);
      if (plain && padding == AesPadding::None && plain->size() != decoded->size()) std::abort();
      if (plain && padding == AesPadding::Pkcs7 && Aes::encrypt(kKey, kIv, *plain, padding) != decoded) std::abort();
    }
  }
  return 0;
}
