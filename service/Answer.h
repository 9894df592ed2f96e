#pragma once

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

  static Answer ok(Json body) { return {200, std::move(body)}; }
  static Answer failure(int status, const std::string& message) { return {status, Json{{"message", message}}}; }
};

}  // namespace standin
