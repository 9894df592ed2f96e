/*
 * Decides what one finished exchange means and returns it as a route for the caller to act on.
 * Transport errors and missing data end it early; otherwise the body is restored, tokens are
 * rotated and the text is parsed, by the fast parser for a 200 answer when asked, else into a Json
 * tree. The status then picks the route. What is logged on the way has its secrets withheld first.
 */
#include "network/ResponseHandler.h"

#include "network/AnswerRestoration.h"
#include "network/FailureMessages.h"
#include "network/LogRedaction.h"
#include "network/SessionExpiry.h"
#include "network/SessionTokens.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/VerboseLogging.h"

namespace yumbora {

using platform::foundation::Json;
using platform::foundation::logDetail;
using platform::foundation::logLine;

// Each token is handled on its own, so an answer carrying just one of them replaces that one.
void rotateSessionTokens(const platform::net::HTTPURLResponse& response) {
  if (auto refresh = response.value("x-refresh-token")) SessionTokens::setRefreshToken(*refresh);
  if (auto token = response.value("x-token")) SessionTokens::setToken(*token);
}

std::string responseDescription(const platform::net::HTTPURLResponse& response) {
  std::string text =
      withholdSecretsInURL(response.url()) + " { Status Code: " + std::to_string(response.statusCode()) + ", Headers {";
  for (const auto& [name, value] : withholdSecrets(response.allHeaderFields().fields())) {
    text += " " + name + " = " + value + ";";
  }
  return text + " } }";
}

namespace {

// The answer's body line: the parsed value with its secrets withheld (or, unparsed, the text as the log
// may show it) when logging is verbose, else only its size.
void logAnswerData(std::string_view text, const platform::foundation::JsonView* parsed) {
  if (!platform::foundation::verboseLogging()) {
    logDetail("Data: " + std::to_string(text.size()) + " bytes");
    return;
  }
  if (parsed) {
    logDetail("Data: " + withheldJsonText(*parsed));
    return;
  }
  // Text that is not valid UTF-8 is logged as empty.
  logDetail("Data: " + (platform::foundation::text::isValidUTF8(text) ? withholdSecretsInBody(text) : std::string()));
}

// The fast road: nothing when the fast parser refuses the text, which the Json parser then decides on
// (it reads a few texts the fast parser does not, such as integers past 64 bits).
std::optional<TypedAnswer> fastAnswer(std::string_view text, std::size_t capacity, bool decodeFromData) {
  auto document = std::make_unique<platform::foundation::JsonDocument>();
  if (!document->parse(text, capacity)) return std::nullopt;
  const platform::foundation::JsonView root = document->root();
  logAnswerData(text, &root);
  // A bare value such as 5 fails with the parse error text, matching allowFragments = false on the
  // Json road. It returns an answer rather than nothing, so the text is not parsed a second time.
  if (!root.isObject() && !root.isArray())
    return TypedAnswer{TypedAnswer::Route::Fail, std::string(platform::foundation::kJsonParseErrorDescription),
                       nullptr};
  platform::foundation::JsonView record = root;
  if (decodeFromData) {
    record = root.member("data");
    if (!record) return TypedAnswer{TypedAnswer::Route::Fail, std::string(FailureMessage::noData), nullptr};
  }
  // The record is a view into the document, so both travel in the same answer and the record must
  // not be used after the document is gone. Moving the pointer leaves the document itself in
  // place.
  return TypedAnswer{TypedAnswer::Route::DecodeRecord, {}, nullptr, std::move(document), record};
}

}  // namespace

TypedAnswer handleTypedAnswer(const Json& parameters, const RequestCell& request,
                              std::optional<platform::net::Bytes> body,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::net::URLError>& error, bool decodeFromData,
                              AnswerParse parse) {
  logDetail("Parameter: " + platform::foundation::compactJsonText(withholdSecrets(parameters)));
  logDetail("Request: " + (request && *request ? withholdSecretsInURL((*request)->url()) : std::string()));
  logDetail("Response: " + (response ? responseDescription(*response) : std::string()));

  // A transport error wins over any response that came with it, and the stored tokens stay as they
  // were.
  if (error) return {TypedAnswer::Route::Fail, error->localizedDescription(), nullptr};
  if (!response || !body) return {TypedAnswer::Route::Fail, std::string(FailureMessage::noData), nullptr};

  const int status = response->statusCode();
  // Restoring has to come before the text view below is made, since the view points into this
  // body's buffer.
  if (status == 200) body = restoreAnswerBody(std::move(*body));

  // Done before parsing and for every status, so new tokens are kept even when the body is
  // unreadable or the service reports a failure.
  rotateSessionTokens(*response);

  const std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
  // Only a 200 answer takes the fast road, because the routes for other statuses hand on a Json
  // tree.
  if (parse == AnswerParse::Fast && status == 200) {
    if (auto answer = fastAnswer(text, body->capacity(), decodeFromData)) return std::move(*answer);
  }

  auto parsed = platform::foundation::parseJson(text, {.allowFragments = false});
  if (parsed) {
    const platform::foundation::JsonView value(*parsed.value);
    logAnswerData(text, &value);
  } else {
    logAnswerData(text, nullptr);
  }
  // This comes before the status checks, so a 401 whose body does not parse ends as Fail and not
  // as SessionExpired.
  if (!parsed) return {TypedAnswer::Route::Fail, parsed.error, nullptr};
  Json& json = *parsed.value;

  if (status == 401) {
    auto message = answerMessageText(json);
    return {TypedAnswer::Route::SessionExpired, message ? *message : std::string(FailureMessage::sessionEnded),
            std::move(json)};
  }
  // The message stays empty here because reportFailureMessage takes it from the JSON.
  if (status != 200) return {TypedAnswer::Route::ServiceFailure, {}, std::move(json)};
  if (!decodeFromData) return {TypedAnswer::Route::DecodeRecord, {}, std::move(json)};
  // Only a missing key counts as no data: {"data": null} passes and null goes on to decoding.
  if (!json.is_object() || !json.contains("data")) {
    return {TypedAnswer::Route::Fail, std::string(FailureMessage::noData), nullptr};
  }
  return {TypedAnswer::Route::DecodeRecord, {}, std::move(json["data"])};
}

}  // namespace yumbora
