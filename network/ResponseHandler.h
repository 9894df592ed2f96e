#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"

namespace yumbora {

// The request that was sent, filled once its URL is known; the handler logs it.
using RequestCell = std::shared_ptr<std::optional<platform::net::URLRequest>>;

// How a successful answer is parsed: into a Json tree (small and generic
// answers), or by the fast parser, whose values the records are decoded from
// directly, with no tree made (the large answers).
enum class AnswerParse { Tree, Fast };

// What the typed handler decided for one answer; the generic part of the
// handler turns it into the caller's completion on the right queue.
struct TypedAnswer {
  enum class Route {
    Fail,            // completion(message), on the callback queue
    DecodeRecord,    // decode `json`, completion("", record, json), on the callback queue
    SessionExpired,  // sessionExpired(json), then completion(message), on the main queue
    ServiceFailure,  // reportFailureMessage(json), on the main queue
  };
  Route route = Route::Fail;
  std::string message;
  platform::foundation::Json json;
  // A fast parse to decode from instead of `json`: the document and the value in it to decode.
  std::unique_ptr<platform::foundation::JsonDocument> document{};
  platform::foundation::JsonView record{};
};

// Logs the exchange, restores a 200 body, rotates the session tokens and
// parses the answer. Runs on the URL session's callback queue. The answer's
// body is logged whole only with verbose logging; otherwise its size is.
TypedAnswer handleTypedAnswer(const platform::foundation::Json& parameters, const RequestCell& request,
                              std::optional<platform::net::Bytes> body,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::net::URLError>& error, bool decodeFromData,
                              AnswerParse parse = AnswerParse::Tree);

// Stores the tokens an answer's header fields carry (names in any letter case);
// an absent field leaves its token as it was.
void rotateSessionTokens(const platform::net::HTTPURLResponse& response);

// The log's textual form of an answer: its URL, status and header fields, with
// the values of secret fields withheld.
std::string responseDescription(const platform::net::HTTPURLResponse& response);

}  // namespace yumbora
