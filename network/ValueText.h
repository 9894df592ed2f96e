#pragma once

#include <string>

#include "platform/foundation/Json.h"

namespace yumbora {

// A parameter value as text, the way form fields, queries and multipart parts
// write it: text unchanged, whole numbers in decimal, booleans as "true" or
// "false", floating-point numbers as their shortest round-trip text (a whole
// value keeps ".0"), anything else as its JSON text.
std::string valueText(const platform::foundation::Json& value);

}  // namespace yumbora
