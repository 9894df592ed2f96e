#include "platform/net/ScriptedPathSource.h"

namespace platform::net {

void ScriptedPathSource::start(Deliver deliver) {
  std::optional<Path> pending;
  {
    std::lock_guard lock(mutex_);
    sink_ = deliver;
    pending.swap(pending_);
  }
  if (pending) deliver(*pending);
}

void ScriptedPathSource::stop() {
  std::lock_guard lock(mutex_);
  sink_ = nullptr;
}

void ScriptedPathSource::deliver(const Path& path) {
  Deliver sink;
  {
    std::lock_guard lock(mutex_);
    if (!sink_) {
      pending_ = path;
      return;
    }
    sink = sink_;
  }
  sink(path);
}

}  // namespace platform::net
