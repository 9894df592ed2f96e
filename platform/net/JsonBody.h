#pragma once

#include <optional>

#include "platform/foundation/Json.h"
#include "platform/net/URLRequest.h"

namespace platform::net {

// An answer's body read as JSON: null when there is no body or it is not JSON.
platform::foundation::Json jsonBody(const std::optional<Bytes>& body);

}  // namespace platform::net
