/*
 * Answers authorization requests in two ways: one grants each request asynchronously on the global
 * queue, the other gives a scripted answer, either at once on the caller's thread or when
 * answerPending() is called.
 */
#include "platform/notifications/AuthorizationBackend.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform::notifications {

void GrantingAuthorization::requestAuthorization(unsigned, AuthorizationCompletion completion) {
  platform::foundation::DispatchQueue::global().async(
      [completion = std::move(completion)] { completion(true, std::nullopt); });
}

void ScriptedAuthorization::requestAuthorization(unsigned options, AuthorizationCompletion completion) {
  ++requests_;
  lastOptions_ = options;
  if (holdAnswers) {
    pending_.push_back(std::move(completion));
    return;
  }
  reply(completion);
}

void ScriptedAuthorization::answerPending() {
  // The list is moved out first, so a completion that asks again while answers are held joins the
  // next batch and does not disturb this loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& completion : pending) reply(completion);
}

void ScriptedAuthorization::reply(const AuthorizationCompletion& completion) const {
  switch (answer) {
    case Answer::Grant:
      return completion(true, std::nullopt);
    case Answer::Deny:
      return completion(false, std::nullopt);
    case Answer::Fail:
      return completion(false, NotificationError{"Notifications are not allowed for this application."});
  }
}

}  // namespace platform::notifications
