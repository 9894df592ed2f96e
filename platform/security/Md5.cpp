#include "platform/security/Md5.h"

#include <openssl/evp.h>

namespace platform::security {

Md5Digest Md5::digest(ByteView bytes) {
  Md5Digest digest{};
  unsigned int length = 0;
  // EVP_Digest only fails on allocation failure; the digest then stays zero.
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  return digest;
}

}  // namespace platform::security
