#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace platform::foundation {

// The readable description of any JSON parse failure, as the app shows it.
inline constexpr std::string_view kJsonParseErrorDescription =
    "The data couldn\u2019t be read because it isn\u2019t in the correct format.";

struct JsonParseOptions {
  // False: the top-level value must be an object or an array.
  bool allowFragments = true;
};

struct JsonParseResult {
  std::optional<Json> value;
  std::string error;   // kJsonParseErrorDescription on failure, else empty
  std::string detail;  // where and why the parser stopped (for the log)
  explicit operator bool() const { return value.has_value(); }
};

// Parses UTF-8 JSON text; never throws.
JsonParseResult parseJson(std::string_view text, JsonParseOptions options = {});

struct JsonWriteOptions {
  bool pretty = false;      // line breaks and two-space indentation
  bool sortedKeys = false;  // object keys in byte order, at every depth
};

struct JsonWriteResult {
  std::optional<std::string> text;
  std::string error;
  explicit operator bool() const { return text.has_value(); }
};

// Writes JSON text, refusing what JSON cannot carry: a non-finite number, bytes,
// text that is not UTF-8. Slashes are never escaped.
JsonWriteResult writeJson(const Json& value, JsonWriteOptions options = {});

// Writers that always give text (for logs and bodies built from checked
// values): a non-finite number becomes null, invalid UTF-8 is replaced.
std::string compactJsonText(const Json& value);
std::string prettyJsonText(const Json& value);
std::string sortedJsonText(const Json& value, bool pretty = false);

// A copy whose objects have their keys in byte order, at every depth.
Json sortedKeys(const Json& value);

}  // namespace platform::foundation
