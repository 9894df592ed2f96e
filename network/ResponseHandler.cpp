#include "network/ResponseHandler.h"

#include "network/AnswerRestoration.h"
#include "network/FailureMessages.h"
#include "network/LogRedaction.h"
#include "network/SessionExpiry.h"
#include "network/SessionTokens.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace yumbora {

using platform::foundation::Json;
using platform::foundation::logDetail;
using platform::foundation::logLine;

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

TypedAnswer handleTypedAnswer(const Json& parameters, const RequestCell& request,
                              std::optional<platform::net::Bytes> body,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::net::URLError>& error, bool decodeFromData) {
  logDetail("Parameter: " + platform::foundation::compactJsonText(withholdSecrets(parameters)));
  logDetail("Request: " + (request && *request ? withholdSecretsInURL((*request)->url()) : std::string()));
  logDetail("Response: " + (response ? responseDescription(*response) : std::string()));

  if (error) return {TypedAnswer::Route::Fail, error->localizedDescription(), nullptr};
  if (!response || !body) return {TypedAnswer::Route::Fail, std::string(FailureMessage::noData), nullptr};

  const int status = response->statusCode();
  if (status == 200) body = restoreAnswerBody(std::move(*body));

  rotateSessionTokens(*response);

  std::string text = platform::security::toText(*body);
  if (!platform::foundation::text::isValidUTF8(text)) text.clear();
  logDetail("Data: " + withholdSecretsInBody(text));

  auto parsed = platform::foundation::parseJson(platform::security::toText(*body), {.allowFragments = false});
  if (!parsed) return {TypedAnswer::Route::Fail, parsed.error, nullptr};
  Json& json = *parsed.value;

  if (status == 401) {
    auto message = answerMessageText(json);
    return {TypedAnswer::Route::SessionExpired, message ? *message : std::string(FailureMessage::sessionEnded),
            std::move(json)};
  }
  if (status != 200) return {TypedAnswer::Route::ServiceFailure, {}, std::move(json)};
  if (!decodeFromData) return {TypedAnswer::Route::DecodeRecord, {}, std::move(json)};
  if (!json.is_object() || !json.contains("data")) {
    return {TypedAnswer::Route::Fail, std::string(FailureMessage::noData), nullptr};
  }
  return {TypedAnswer::Route::DecodeRecord, {}, std::move(json["data"])};
}

}  // namespace yumbora
