/*
 * Fills a buffer from OpenSSL's random generator.
 */
#include "platform/security/RandomBytes.h"

#include <openssl/rand.h>

#include <limits>

namespace platform::security {

std::optional<Bytes> randomBytes(std::size_t count) {
  // RAND_bytes takes an int, so a larger count is refused, not cut.
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return std::nullopt;
  return bytes;
}

}  // namespace platform::security
