#pragma once

#include <algorithm>
#include <cstdint>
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

  static Answer ok(Json body) { return {200, std::move(body)}; }
  static Answer failure(int status, const std::string& message) { return {status, Json{{"message", message}}}; }
  static Answer tooMany(const std::string& message, std::int64_t waitSeconds) {
    return {429, Json{{"message", message}}, std::max<std::int64_t>(waitSeconds, 1)};
  }
};

}  // namespace standin
