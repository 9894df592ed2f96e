#pragma once

#include <optional>
#include <string>

namespace lumipush {

// Which picture addresses the extension reads: https to any host, and plain http only to the one origin
// the host names in test mode (the stand-in service on loopback). Anything else (file:, http to another
// host, user names in the address, a text that is no URL) is refused.
struct AddressPolicy {
  std::string testOrigin;  // "http://127.0.0.1:PORT", or empty
};

// The address to read, normalised; nothing when it is refused.
std::optional<std::string> acceptedImageAddress(const std::string& text, const AddressPolicy& policy);

}  // namespace lumipush
