#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "network/HTTPMethod.h"
#include "platform/foundation/Json.h"
#include "platform/net/URLRequest.h"

namespace yumbora {

// name=value pairs of a parameter object, in its order, joined by "&", names
// and values form-urlencoded.
std::string encodedParameterList(const platform::foundation::Json& parameters);

// The URL text with each path component appended as one percent-encoded
// segment. `trimTrailingSlash` drops one "/" at the end of `url` first (the
// upload routine's form); otherwise a "/" is added unless `url` ends with one.
std::string appendPathComponents(std::string_view url, const std::vector<std::string>& components,
                                 bool trimTrailingSlash = false);

// Parses the URL text; when it does not parse, once more with the characters
// a URL cannot hold percent-encoded. Nothing when both fail.
std::optional<std::string> usableURL(const std::string& text);

// Sets the common headers: app version (when the bundle has one) and package
// name (in the order asked for), device type, device id and the stored tokens.
void setCommonHeaders(platform::net::URLRequest& request, std::string_view packageName, bool packageNameFirst);

// The typed request routine's request, or the failure message that ends the call.
std::variant<platform::net::URLRequest, std::string> buildServiceRequest(
    const platform::foundation::Json& parameters, const std::optional<std::vector<platform::foundation::Json>>& files,
    const std::vector<std::string>& pathComponents, std::string_view url, HTTPMethod method, BodyType bodyType,
    std::string_view boundary);

}  // namespace yumbora
