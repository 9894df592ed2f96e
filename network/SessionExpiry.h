#pragma once

#include <optional>
#include <string>

#include "network/FailureMessages.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// The text "message" of an answer that is an object, or nothing.
std::optional<std::string> answerMessageText(const platform::foundation::Json& answer);

// Ends the session on the device after an HTTP 401 answer that is an object
// with a text "message": the signed-in flags go false, the customer id, the
// stored user and both tokens are removed, the server basket may be fetched
// again, the badge goes to 0 and "kFetchUserProfileData" is posted. Any other
// answer changes nothing. Runs on the main queue.
void sessionExpired(const platform::foundation::Json& answer);

// Hands the answer's text "message" to the completion, with no record and no
// JSON; an answer without one gets FailureMessage::noMessage. Runs on the main
// queue.
template <class Completion>
void reportFailureMessage(const platform::foundation::Json& answer, const Completion& completion) {
  auto message = answerMessageText(answer);
  completion(message ? *message : std::string(FailureMessage::noMessage), std::nullopt, std::nullopt);
}

}  // namespace yumbora
