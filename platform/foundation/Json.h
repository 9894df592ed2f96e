#pragma once

#include <nlohmann/json.hpp>

namespace platform::foundation {

// The parsed JSON value everywhere: insertion order kept, booleans distinct from
// numbers, integers exact to 64 bits.
using Json = nlohmann::ordered_json;

}  // namespace platform::foundation
