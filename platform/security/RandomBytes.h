#pragma once

#include <cstddef>
#include <optional>

#include "platform/security/Bytes.h"

namespace platform::security {

// Bytes from the system's cryptographic random source; nothing if it fails.
std::optional<Bytes> randomBytes(std::size_t count);

}  // namespace platform::security
