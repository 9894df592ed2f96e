/*
 * Handles an upload's answer in two steps, so that the parsing can stay off the main queue. The
 * first packs response, failure text and JSON into an UploadAnswer without side effects; the
 * second picks the outcome by status code, updates the session and reports through the completion.
 */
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

UploadAnswer readUploadAnswer(std::optional<platform::net::Bytes> body,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::net::URLError>& error) {
  UploadAnswer answer;
  // Leaves the response unset, which finishUploadAnswer takes to mean that no answer came.
  if (!body || !response) {
    answer.failureText = error ? error->localizedDescription() : std::string(FailureMessage::noDataFound);
    return answer;
  }
  // Set before parsing, so a 401 whose body does not parse still reaches finishUploadAnswer with
  // its status and ends the session.
  answer.response = response;
  // Only a 200 body is restored; those of other statuses are parsed as they came.
  if (response->statusCode() == 200) body = restoreAnswerBody(std::move(*body));
  auto parsed = platform::foundation::parseJson(platform::security::toText(*body), {.allowFragments = false});
  if (!parsed) {
    answer.failureText = parsed.error;
    return answer;
  }
  // Has to come before the move below, which empties the parsed value. An array has no message, so
  // its text stays empty.
  if (parsed.value->is_object()) answer.failureText = stringValue(*parsed.value, "message").value_or("");
  answer.json = std::move(*parsed.value);
  return answer;
}

void finishUploadAnswer(UploadAnswer answer, const UploadCompletion& completion) {
  if (!answer.response) {
    completion(answer.failureText, std::nullopt);
    return;
  }
  const int status = answer.response->statusCode();
  if (status == 401) {
    SessionHooks::signOutGoogle();
    const Json parsed = answer.json ? *answer.json : Json();
    sessionExpired(parsed);
    auto message = answerMessageText(parsed);
    completion(message ? *message : std::string(FailureMessage::sessionEnded), std::nullopt);
    return;
  }
  if (status == 200) {
    // Comes before the JSON check, so the new tokens are kept even when the body of the 200 did
    // not parse.
    rotateSessionTokens(*answer.response);
    if (!answer.json) {
      completion(answer.failureText, std::nullopt);
      return;
    }
    completion(std::string(kUploadSuccessMessage), std::move(answer.json));
    return;
  }
  // Any other status fails even with parsed JSON: a 422 holding the message "Too large" reports
  // that text and drops the JSON.
  completion(answer.failureText, std::nullopt);
}

}  // namespace yumbora
