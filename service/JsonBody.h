#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "service/Answer.h"

namespace standin {

// Nesting a request body may have. Deeper bodies are refused before they are
// parsed, so nothing later walks an untrusted depth.
constexpr int kMaxJsonDepth = 32;

// Longest JSON text read from outside (a request body is already bounded
// by the front door; a field holding JSON is bounded here).
constexpr std::size_t kMaxJsonBytes = 1 << 20;

// The JSON text as a value; nothing when it does not parse, is longer than
// `maxBytes` or nests deeper than `maxDepth` arrays and objects. Every text
// that comes from outside (bodies, fields holding JSON, scripts) is read
// through here.
std::optional<Json> parseJsonBody(std::string_view text, int maxDepth = kMaxJsonDepth,
                                  std::size_t maxBytes = kMaxJsonBytes);

}  // namespace standin
