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

// An upload's answer restored and parsed, with nothing yet done about it.
struct UploadAnswer {
  std::optional<platform::net::HTTPURLResponse> response;  // none: no answer came
  std::string failureText;                                 // the error, the parse failure or the answer's "message"
  std::optional<platform::foundation::Json> json;          // the parsed answer
};

// Restores a 200 body and parses the answer. Touches nothing else, so it may run on any queue (the URL session's
// callback queue, away from the main one).
UploadAnswer readUploadAnswer(std::optional<platform::net::Bytes> body,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::net::URLError>& error);

// Calls the completion once, with "SUCCESS" and the JSON for a 200 answer that parsed, else a failure text and no
// JSON. A 401 ends the session and signs the Google client out first; a 200 stores the rotated tokens. Logs
// nothing. Runs on the main queue.
void finishUploadAnswer(UploadAnswer answer, const UploadCompletion& completion);

}  // namespace yumbora
