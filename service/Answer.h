#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace standin {

using Json = nlohmann::ordered_json;

// What an endpoint answers: a status and a JSON body. 200 bodies are sent
// encrypted; every other status as plain JSON with a text "message".
struct TokenPair {
  std::string token;
  std::string refreshToken;
};

struct Answer {
  int status = 200;
  Json body;
  std::int64_t retryAfterSeconds = 0;  // for a 429: sent as "Retry-After"
  // A 200 answer given as JSON text, its links already resolved, instead of `body`.
  std::optional<std::string> text = std::nullopt;

  static Answer ok(Json body) { return {200, std::move(body)}; }
  static Answer okText(std::string text) { return {200, Json(), 0, std::move(text)}; }
  static Answer failure(int status, const std::string& message) { return {status, Json{{"message", message}}}; }
  static Answer tooMany(const std::string& message, std::int64_t waitSeconds) {
    return {429, Json{{"message", message}}, std::max<std::int64_t>(waitSeconds, 1)};
  }
};

}  // namespace standin
