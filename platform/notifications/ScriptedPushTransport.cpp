/*
 * Answers token requests and calls the handlers directly, before the call that caused them
 * returns. A push sent before start or after stop is dropped, while a token set then is reported
 * by the next start unless token requests are set to fail.
 */
#include "platform/notifications/ScriptedPushTransport.h"

namespace platform::notifications {

void ScriptedPushTransport::fetchToken(TokenCompletion completion) {
  ++tokenRequests_;
  if (failure_) return completion(std::nullopt, NotificationError{*failure_});
  if (!token_) return completion(std::nullopt, NotificationError{"No registration token is available."});
  completion(token_, std::nullopt);
}

void ScriptedPushTransport::start(Handlers handlers) {
  // A second start keeps the first handlers; after a stop, start takes new ones.
  if (started_) return;
  started_ = true;
  handlers_ = std::move(handlers);
  if (token_ && !failure_ && handlers_.onTokenRefresh) handlers_.onTokenRefresh(*token_);
}

void ScriptedPushTransport::stop() {
  started_ = false;
  handlers_ = {};
}

void ScriptedPushTransport::refreshToken(std::string token) {
  token_ = std::move(token);
  if (started_ && handlers_.onTokenRefresh) handlers_.onTokenRefresh(*token_);
}

bool ScriptedPushTransport::deliver(const Json& payload) {
  if (!started_ || !handlers_.onPush) return false;
  handlers_.onPush(payload);
  return true;
}

}  // namespace platform::notifications
