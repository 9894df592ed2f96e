/*
 * Turns outside text into a JSON value, checking the byte length and then the bracket depth in one
 * flat scan before the parser runs.
 */
#include "service/JsonBody.h"

namespace standin {

namespace {

bool nestsWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // A backslash skips the character after it, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parseJsonBody(std::string_view text, int maxDepth, std::size_t maxBytes) {
  if (text.size() > maxBytes || !nestsWithin(text, maxDepth)) return std::nullopt;
  auto json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

}  // namespace standin
