#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/notifications/PushTransport.h"

namespace platform::foundation {
class UserDefaults;
}
namespace platform::net {
class PathMonitor;
class URLSession;
}  // namespace platform::net

namespace platform::notifications {

// The push channel of the stand-in service, over loopback HTTP:
//   POST {root}/push/v1/register   {"installation_id"}        -> {"token"}
//   GET  {root}/push/v1/poll?token=&after=&wait=              -> {"pushes":[{"id","payload"}]} or 204
// The poll is a long poll: the service holds it until a push comes or its wait ends, and every poll
// acknowledges the pushes up to `after`. A 404 (unknown token) registers again; other failures retry
// after a pause. The installation id is kept in `defaults` so the token survives restarts.
// With a watch on the device's network, nothing is sent while the path is not satisfied: a token asked for then
// fails as offline, and once the path is back the transport registers (reporting the token as new) or polls
// again; an answer that comes while offline is dropped unread, so its pushes come with the next poll.
class ServicePushTransport final : public PushTransport {
public:
  static constexpr int kPollWaitSeconds = 20;

  static constexpr std::chrono::milliseconds kRetryPause{5000};

  // `retryPause`: how long to wait before trying again after a failed exchange. `network`: the device's path,
  // watched from here on (not started yet); without one the network is taken to be there.
  ServicePushTransport(std::string root, platform::foundation::UserDefaults& defaults,
                       std::chrono::milliseconds retryPause = kRetryPause,
                       std::unique_ptr<platform::net::PathMonitor> network = nullptr);
  ~ServicePushTransport() override;

  void fetchToken(TokenCompletion completion) override;
  void start(Handlers handlers) override;
  void stop() override;

private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<platform::net::URLSession> session_;
  std::unique_ptr<platform::net::PathMonitor> network_;
};

}  // namespace platform::notifications
