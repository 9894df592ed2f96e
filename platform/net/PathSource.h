#pragma once

#include <functional>

#include "platform/net/Path.h"

namespace platform::net {

// Where a path monitor's paths come from. A source calls `deliver` from any
// thread, first promptly after start() and then whenever the path changes.
class PathSource {
public:
  using Deliver = std::function<void(const Path&)>;
  virtual ~PathSource() = default;
  virtual void start(Deliver deliver) = 0;
  // After stop() returns, `deliver` is not called again.
  virtual void stop() = 0;
};

}  // namespace platform::net
