#pragma once

#include <mutex>
#include <optional>

#include "platform/net/PathSource.h"

namespace platform::net {

// A path source that tests drive: each deliver() reaches the started monitor.
// A path delivered before start is held and handed over on start.
class ScriptedPathSource final : public PathSource {
public:
  ScriptedPathSource() = default;
  explicit ScriptedPathSource(Path initial) : pending_(initial) {}

  void start(Deliver deliver) override;
  void stop() override;
  void deliver(const Path& path);
  void deliver(PathStatus status) { deliver(Path{status, false}); }

private:
  std::mutex mutex_;
  Deliver sink_;
  std::optional<Path> pending_;
};

}  // namespace platform::net
