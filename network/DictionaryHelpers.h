#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace yumbora {

// The value under `key` of an object as text: text unchanged, a floating-point
// number as its shortest text (5.0 for five), an integer in decimal; nothing
// for any other value, a missing key or a value that is not an object.
std::optional<std::string> stringValue(const platform::foundation::Json& dictionary, std::string_view key);

// The value under `key` as an integer: a whole number as it is, a decimal text
// with an optional sign, a fractional number truncated toward zero; nothing for
// anything else or a value out of the 64-bit range.
std::optional<std::int64_t> intValue(const platform::foundation::Json& dictionary, std::string_view key);

}  // namespace yumbora
