#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonView.h"

namespace yumbora {

// What the request log never shows: passwords of every kind, one-time codes,
// session and push tokens, payment tokens, customer and intent ids of the
// payment service and client secrets. A key is matched without regard to
// letter case, with "-" read as "_".
bool isWithheldKey(std::string_view key);

inline constexpr std::string_view kWithheldValue = "<withheld>";

// The value with every withheld member, at any depth, replaced by kWithheldValue.
platform::foundation::Json withholdSecrets(const platform::foundation::Json& value);

// Compact JSON text of a parsed value (a tree's or a parsed document's) with
// every withheld member, at any depth, replaced by kWithheldValue.
std::string withheldJsonText(platform::foundation::JsonView value);

// A URL with the values of withheld query parameters replaced.
std::string withholdSecretsInURL(std::string_view url);

// A body for the log: JSON with its withheld members replaced, a form-encoded
// text with its withheld values replaced, any other text as it is.
std::string withholdSecretsInBody(std::string_view body);

using HeaderFields = std::vector<std::pair<std::string, std::string>>;
HeaderFields withholdSecrets(const HeaderFields& headers);

}  // namespace yumbora
