#include "network/UntypedResponseHandler.h"

#include "network/AnswerRestoration.h"
#include "network/DictionaryHelpers.h"
#include "network/FailureMessages.h"
#include "network/ResponseHandler.h"
#include "network/SessionExpiry.h"
#include "network/SessionHooks.h"
#include "platform/foundation/JsonText.h"

namespace yumbora {

using platform::foundation::Json;

void untypedResponseHandler(std::optional<platform::net::Bytes> body,
                            const std::optional<platform::net::HTTPURLResponse>& response,
                            const std::optional<platform::net::URLError>& error, const UploadCompletion& completion) {
  if (!body || !response) {
    completion(error ? error->localizedDescription() : std::string(FailureMessage::noDataFound), std::nullopt);
    return;
  }
  const int status = response->statusCode();
  if (status == 200) body = restoreAnswerBody(std::move(*body));

  auto parsed = platform::foundation::parseJson(platform::security::toText(*body), {.allowFragments = false});
  std::string failureText;
  if (!parsed) {
    failureText = parsed.error;
  } else if (parsed.value->is_object()) {
    failureText = stringValue(*parsed.value, "message").value_or("");
  }

  if (status == 401) {
    SessionHooks::signOutGoogle();
    const Json answer = parsed ? *parsed.value : Json();
    sessionExpired(answer);
    auto message = answerMessageText(answer);
    completion(message ? *message : std::string(FailureMessage::sessionEnded), std::nullopt);
    return;
  }
  if (status == 200) {
    rotateSessionTokens(*response);
    if (!parsed) {
      completion(failureText, std::nullopt);
      return;
    }
    completion(std::string(kUploadSuccessMessage), std::move(*parsed.value));
    return;
  }
  completion(failureText, std::nullopt);
}

}  // namespace yumbora
