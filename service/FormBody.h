#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

using Params = std::map<std::string, std::string>;

// Reads an application/x-www-form-urlencoded text ("+" is a space, %XX a byte).
// Nothing when it is malformed: a pair without "=", an empty name, a broken
// escape, or text that is not UTF-8 once decoded. An empty text has no pairs.
std::optional<Params> parseFormBody(std::string_view text);

// One percent-decoded component; nothing for a broken escape or non-UTF-8.
std::optional<std::string> decodeFormComponent(std::string_view text);

bool isValidUtf8(std::string_view text);

}  // namespace standin
