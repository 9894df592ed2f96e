/*
 * Turns text into Json trees and trees back into text, reporting faults in result structs. Parsing
 * goes through nlohmann's parser with a callback that watches the depth. Writing comes in two
 * kinds that share dump(): writeJson checks the tree first and fails on what JSON cannot hold,
 * while the text functions substitute and carry on.
 */
#include "platform/foundation/JsonText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::foundation {

namespace {
// Deeper nesting is refused so that writing and walking a parsed value can
// never exhaust the stack.
constexpr int kMaximumDepth = 512;

// Not derived from Json::exception, so parseJson can catch it apart from syntax errors and give
// its own detail.
struct TooDeep {};

// Walks the tree depth first and returns the first fault found, or an empty text when there is
// none. It is needed because dump() would quietly write NaN or infinity as null. Strings are not
// checked here; the strict handler in writeJson catches bad UTF-8.
std::string firstUnwritable(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_float:
      return std::isfinite(value.get<double>()) ? "" : "Invalid number value (infinite or NaN) in JSON write";
    case Json::value_t::binary:
      return "Invalid type (bytes) in JSON write";
    case Json::value_t::discarded:
      return "Invalid value in JSON write";
    case Json::value_t::array:
      for (const auto& element : value) {
        if (auto error = firstUnwritable(element); !error.empty()) return error;
      }
      return "";
    case Json::value_t::object:
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = firstUnwritable(*it); !error.empty()) return error;
      }
      return "";
    default:
      return "";
  }
}

std::string dump(const Json& value, bool pretty, Json::error_handler_t handler) {
  // An indent of -1 puts everything on one line without spaces; 2 breaks lines and indents by two.
  return value.dump(pretty ? 2 : -1, ' ', false, handler);
}
}  // namespace

JsonParseResult parseJson(std::string_view text, JsonParseOptions options) {
  JsonParseResult result;
  // The parser takes a NUL byte for the end of the text; JSON never holds a raw one.
  if (text.find('\0') != std::string_view::npos) {
    result.error = std::string(kJsonParseErrorDescription);
    result.detail = "JSON text holds a NUL byte";
    return result;
  }
  try {
    // Throwing from the callback stops the parser at once, before the rest of an over-deep text is
    // built. Returning true keeps the value just parsed.
    Json value = Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaximumDepth) throw TooDeep{};
      return true;
    });
    // A lone 5 or "x" parses well and is turned down only here, with value left unset so that the
    // result tests false.
    if (!options.allowFragments && !value.is_object() && !value.is_array()) {
      result.error = std::string(kJsonParseErrorDescription);
      result.detail = "JSON text did not start with array or object";
      return result;
    }
    result.value = std::move(value);
  } catch (const Json::exception& error) {
    result.error = std::string(kJsonParseErrorDescription);
    result.detail = error.what();
  } catch (const TooDeep&) {
    result.error = std::string(kJsonParseErrorDescription);
    result.detail = "JSON nested deeper than " + std::to_string(kMaximumDepth) + " levels";
  }
  return result;
}

JsonWriteResult writeJson(const Json& value, JsonWriteOptions options) {
  JsonWriteResult result;
  if (auto error = firstUnwritable(value); !error.empty()) {
    result.error = std::move(error);
    return result;
  }
  try {
    // The strict handler throws on invalid UTF-8, before text is assigned, so a failed write
    // leaves text unset.
    result.text = dump(options.sortedKeys ? sortedKeys(value) : value, options.pretty, Json::error_handler_t::strict);
  } catch (const Json::exception& error) {
    result.error = error.what();
  }
  return result;
}

std::string compactJsonText(const Json& value) { return dump(value, false, Json::error_handler_t::replace); }

std::string prettyJsonText(const Json& value) { return dump(value, true, Json::error_handler_t::replace); }

std::string sortedJsonText(const Json& value, bool pretty) {
  return dump(sortedKeys(value), pretty, Json::error_handler_t::replace);
}

// Works because Json keeps insertion order: adding the keys in sorted order is what orders the
// copy. {"b":1,"a":{"d":2,"c":3}} becomes {"a":{"c":3,"d":2},"b":1}. Arrays keep their order, but
// objects inside them are sorted too.
Json sortedKeys(const Json& value) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(sortedKeys(element));
    return out;
  }
  if (!value.is_object()) return value;
  std::vector<std::string> keys;
  keys.reserve(value.size());
  for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  Json out = Json::object();
  for (const auto& key : keys) out[key] = sortedKeys(value.at(key));
  return out;
}

}  // namespace platform::foundation
