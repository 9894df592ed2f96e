#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/notifications/PushTransport.h"

namespace platform::foundation {
class UserDefaults;
}
namespace platform::net {
class URLSession;
}

namespace platform::notifications {

// The push channel of the stand-in service, over loopback HTTP:
//   POST {root}/push/v1/register   {"installation_id"}        -> {"token"}
//   GET  {root}/push/v1/poll?token=&after=&wait=              -> {"pushes":[{"id","payload"}]} or 204
// The poll is a long poll: the service holds it until a push comes or its wait ends, and every poll
// acknowledges the pushes up to `after`. A 404 (unknown token) registers again; other failures retry
// after a pause. The installation id is kept in `defaults` so the token survives restarts.
class ServicePushTransport final : public PushTransport {
public:
  static constexpr int kPollWaitSeconds = 20;

  static constexpr std::chrono::milliseconds kRetryPause{5000};

  // `retryPause`: how long to wait before trying again after a failed exchange.
  ServicePushTransport(std::string root, platform::foundation::UserDefaults& defaults,
                       std::chrono::milliseconds retryPause = kRetryPause);
  ~ServicePushTransport() override;

  void fetchToken(TokenCompletion completion) override;
  void start(Handlers handlers) override;
  void stop() override;

private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<platform::net::URLSession> session_;
};

}  // namespace platform::notifications
