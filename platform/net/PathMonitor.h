#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/Path.h"
#include "platform/net/PathSource.h"

namespace platform::net {

// Watches the network path and hands every path its source delivers to the
// update handler, on the queue given to start().
class PathMonitor {
public:
  using UpdateHandler = std::function<void(const Path&)>;
  using SourceFactory = std::function<std::shared_ptr<PathSource>()>;

  // Watches every interface through the process's source: the Linux source,
  // unless setSourceFactory() chose another (tests).
  PathMonitor();
  explicit PathMonitor(std::shared_ptr<PathSource> source);
  ~PathMonitor();
  PathMonitor(const PathMonitor&) = delete;
  PathMonitor& operator=(const PathMonitor&) = delete;

  static void setSourceFactory(SourceFactory factory);

  // Install before start(); paths delivered while none is installed are only
  // kept as the current path.
  void setPathUpdateHandler(UpdateHandler handler);
  // The monitor keeps the queue alive.
  void start(std::shared_ptr<platform::foundation::DispatchQueue> queue);
  // For a queue that outlives the monitor (the main or global queue).
  void start(platform::foundation::DispatchQueue& queue);
  // The latest path delivered; requiresConnection before the first.
  Path currentPath() const;
  // No handler starts after cancel() returns.
  void cancel();

private:
  struct Shared;
  void startOn(std::shared_ptr<platform::foundation::DispatchQueue> queue);

  std::shared_ptr<PathSource> source_;
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<platform::foundation::DispatchQueue> queue_;
};

}  // namespace platform::net
