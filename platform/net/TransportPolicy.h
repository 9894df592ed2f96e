#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/URLError.h"

namespace platform::net {

// "localhost", 127.0.0.0/8 and ::1 (bracketed or not).
bool isLoopbackHost(std::string_view host);

// The host of an absolute URL, lower-cased, IPv6 addresses in brackets; none
// when the text does not parse as a URL with a host.
std::optional<std::string> hostOfURL(std::string_view url);

// Why the session must not open a connection for this URL, if it must not:
// an unparsable URL, a scheme other than http and https, or plain http to a
// host that is not loopback.
std::optional<URLError::Code> transportPolicyViolation(std::string_view url);

}  // namespace platform::net
