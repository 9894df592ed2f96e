#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/net/PathSource.h"

namespace platform::net {

// A path source that tests drive: each deliver() reaches the started monitor.
// A path delivered before start is held and handed over on start.
class ScriptedPathSource final : public PathSource {
public:
  ScriptedPathSource();
  explicit ScriptedPathSource(Path initial);

  void start(Deliver deliver) override;
  void stop() override;
  void deliver(const Path& path);
  void deliver(PathStatus status) { deliver(Path{status, false}); }

  // Another source on the same script, so that several monitors watch one scripted network: started, it hands
  // over the latest path this source was given (the initial one too), then every later one, in order.
  std::shared_ptr<PathSource> follower();

private:
  class Follower;
  struct Followers {
    std::mutex mutex;
    std::optional<Path> latest;
    std::vector<std::weak_ptr<Follower>> list;
  };

  std::mutex mutex_;
  Deliver sink_;
  std::optional<Path> pending_;
  std::shared_ptr<Followers> followers_;
};

}  // namespace platform::net
