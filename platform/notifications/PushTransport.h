#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/notifications/NotificationContent.h"

namespace platform::notifications {

// How the push messaging client reaches its push service: it obtains a registration token and, once
// started, receives the pushes sent to it. onTokenRefresh reports every token that differs from the one
// obtained before (the first one of a run too): a token the service no longer knows (revoked, rotated)
// makes the transport obtain a new one. Callbacks may come on any thread.
class PushTransport {
public:
  using TokenCompletion = std::function<void(std::optional<std::string> token, std::optional<NotificationError>)>;
  struct Handlers {
    std::function<void(const Json& payload)> onPush;
    std::function<void(const std::string& token)> onTokenRefresh;
  };

  virtual ~PushTransport() = default;
  virtual void fetchToken(TokenCompletion completion) = 0;
  // Starts receiving for the current token (obtaining one first if needed). Later calls do nothing.
  virtual void start(Handlers handlers) = 0;
  virtual void stop() = 0;
};

}  // namespace platform::notifications
