#pragma once

#include <memory>
#include <string>

#include "platform/services/RemoteConfigBackend.h"

namespace platform::services {

// The stand-in service's configuration endpoints, over loopback HTTP:
//   GET {root}/remote-config/v1/template                          -> {"version", "values": {key: text}}
//   GET {root}/remote-config/v1/listen?after=VERSION&wait=SECONDS -> {"version"} once newer, else 204
// Listening is a long poll that starts again after each answer, and after a pause on failure.
class ServiceRemoteConfigBackend final : public RemoteConfigBackend {
public:
  static constexpr int kListenWaitSeconds = 20;

  explicit ServiceRemoteConfigBackend(std::string root);
  ~ServiceRemoteConfigBackend() override;

  void fetch(FetchCompletion completion) override;
  void listen(std::function<std::int64_t()> knownVersion, ChangeHandler onChange) override;
  void stopListening() override;

private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform::services
