#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

using AuthorizationCompletion = std::function<void(bool granted, std::optional<NotificationError> error)>;

// Decides what a request for notification permission gets. The completion may be called on any thread.
class AuthorizationBackend {
public:
  virtual ~AuthorizationBackend() = default;
  virtual void requestAuthorization(unsigned options, AuthorizationCompletion completion) = 0;
};

// This machine: permission is granted, answered on the global queue as the system answers elsewhere.
class GrantingAuthorization final : public AuthorizationBackend {
public:
  void requestAuthorization(unsigned options, AuthorizationCompletion completion) override;
};

// Tests: grants, denies or fails as told, and records what was asked. With `holdAnswers` the completions
// wait until answerPending() (to check what happens before the answer).
class ScriptedAuthorization final : public AuthorizationBackend {
public:
  enum class Answer { Grant, Deny, Fail };
  Answer answer = Answer::Grant;
  bool holdAnswers = false;

  void requestAuthorization(unsigned options, AuthorizationCompletion completion) override;
  // Answers the held requests, on the calling thread.
  void answerPending();
  int requestCount() const { return requests_; }
  unsigned lastOptions() const { return lastOptions_; }

private:
  void reply(const AuthorizationCompletion& completion) const;
  int requests_ = 0;
  unsigned lastOptions_ = 0;
  std::vector<AuthorizationCompletion> pending_;
};

}  // namespace platform::notifications
