#pragma once

#include <optional>

#include "platform/foundation/Json.h"
#include "platform/services/RemoteConfigBackend.h"

namespace platform::services::detail {

// The configuration service's template answer ({"version", "values": {key: text}}): each value a text, or
// its JSON text when it is not one. Nothing when the answer has no whole version or no values object.
// Only the service backend reads templates; the header is apart so its fuzz target can reach the reader.
std::optional<RemoteConfigTemplate> readRemoteConfigTemplate(const foundation::Json& json);

}  // namespace platform::services::detail
