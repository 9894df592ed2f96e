#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/ServiceError.h"

namespace platform::services {

// The values the configuration service holds, as texts, with the template version they belong to.
struct RemoteConfigTemplate {
  std::int64_t version = 0;
  std::map<std::string, std::string> values;
};

// How the remote configuration client reaches its service. Completions may come on any thread.
class RemoteConfigBackend {
public:
  using FetchCompletion = std::function<void(std::optional<RemoteConfigTemplate>, std::optional<ServiceError>)>;
  // A newer template than `knownVersion` exists (its version), or the listening failed.
  using ChangeHandler = std::function<void(std::optional<std::int64_t> version, std::optional<ServiceError>)>;

  virtual ~RemoteConfigBackend() = default;
  virtual void fetch(FetchCompletion completion) = 0;
  // Starts waiting for templates newer than the known version; `knownVersion` is asked afresh before each
  // wait. Later calls do nothing.
  virtual void listen(std::function<std::int64_t()> knownVersion, ChangeHandler onChange) = 0;
  virtual void stopListening() = 0;
};

}  // namespace platform::services
