#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/PushTransport.h"

namespace platform::notifications {

// Tests: hands out the token it is given (or fails), and delivers the pushes and token refreshes a test
// sends, on the calling thread.
class ScriptedPushTransport final : public PushTransport {
public:
  explicit ScriptedPushTransport(std::optional<std::string> token = "scripted-registration-token")
      : token_(std::move(token)) {}

  void fetchToken(TokenCompletion completion) override;
  void start(Handlers handlers) override;
  void stop() override;

  // The next token requests fail with this description.
  void failTokenRequests(std::string description) { failure_ = std::move(description); }
  // The push service replaced the token.
  void refreshToken(std::string token);
  // A push arrives; false when receiving has not started.
  bool deliver(const Json& payload);
  bool isStarted() const { return started_; }
  int tokenRequestCount() const { return tokenRequests_; }

private:
  std::optional<std::string> token_;
  std::optional<std::string> failure_;
  Handlers handlers_;
  bool started_ = false;
  int tokenRequests_ = 0;
};

}  // namespace platform::notifications
