#pragma once

#include <optional>
#include <string_view>

#include "service/Answer.h"

namespace standin {

// Nesting a request body may have. Deeper bodies are refused before they are
// parsed, so nothing later walks an untrusted depth.
constexpr int kMaxJsonDepth = 32;

// The JSON text as a value; nothing when it does not parse or nests deeper
// than `maxDepth` arrays and objects.
std::optional<Json> parseJsonBody(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace standin
