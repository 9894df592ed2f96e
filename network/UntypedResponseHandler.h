#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"

namespace yumbora {

using UploadCompletion = std::function<void(std::string message, std::optional<platform::foundation::Json> json)>;

// The message of a 200 upload answer that restored and parsed.
inline constexpr std::string_view kUploadSuccessMessage = "SUCCESS";

// The answer handling of uploads: restores and parses the answer and calls the
// completion once, with "SUCCESS" and the JSON for a 200 answer that parsed,
// else a failure text and no JSON. A 401 ends the session and signs the Google
// client out first. Logs nothing. Runs on the main queue.
void untypedResponseHandler(std::optional<platform::net::Bytes> body,
                            const std::optional<platform::net::HTTPURLResponse>& response,
                            const std::optional<platform::net::URLError>& error, const UploadCompletion& completion);

}  // namespace yumbora
