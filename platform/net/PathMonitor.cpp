/*
 * Passes path updates from a PathSource to a handler on a dispatch queue. A delivery stores the
 * path under the shared mutex and posts a block, which picks up the handler set at the time it
 * runs. Cancelling is final: start() then does nothing, and blocks still waiting in the queue
 * return without calling the handler.
 */
#include "platform/net/PathMonitor.h"

#include "platform/net/LinuxPathSource.h"

namespace platform::net {

using platform::foundation::DispatchQueue;

namespace {
std::mutex factoryMutex;
PathMonitor::SourceFactory& sourceFactory() {
  static PathMonitor::SourceFactory factory;
  return factory;
}

std::shared_ptr<PathSource> makeDefaultSource() {
  std::lock_guard lock(factoryMutex);
  // The factory runs with the mutex held, so it must not call setSourceFactory() itself.
  if (sourceFactory()) return sourceFactory()();
  return std::make_shared<LinuxPathSource>();
}
}  // namespace

// Outlives the monitor in the blocks already posted to the queue.
struct PathMonitor::Shared {
  std::mutex mutex;
  UpdateHandler handler;
  Path current;
  // Weak: a block on the queue must not keep its own queue alive.
  std::weak_ptr<DispatchQueue> queue;
  bool started = false;
  bool cancelled = false;
};

PathMonitor::PathMonitor() : PathMonitor(makeDefaultSource()) {}

PathMonitor::PathMonitor(std::shared_ptr<PathSource> source)
    : source_(std::move(source)), shared_(std::make_shared<Shared>()) {}

PathMonitor::~PathMonitor() { cancel(); }

void PathMonitor::setSourceFactory(SourceFactory factory) {
  std::lock_guard lock(factoryMutex);
  sourceFactory() = std::move(factory);
}

void PathMonitor::setPathUpdateHandler(UpdateHandler handler) {
  std::lock_guard lock(shared_->mutex);
  shared_->handler = std::move(handler);
}

void PathMonitor::start(std::shared_ptr<DispatchQueue> queue) { startOn(std::move(queue)); }

void PathMonitor::start(DispatchQueue& queue) {
  // The empty deleter leaves the queue with the caller, who must keep it alive while updates can
  // still arrive.
  startOn(std::shared_ptr<DispatchQueue>(&queue, [](DispatchQueue*) {}));
}

void PathMonitor::startOn(std::shared_ptr<DispatchQueue> queue) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->started || shared_->cancelled) return;
    shared_->started = true;
    shared_->queue = queue;
  }
  // Shared holds the queue weakly, so this member is what keeps it alive for deliveries.
  queue_ = std::move(queue);
  std::weak_ptr<Shared> weak = shared_;
  source_->start([weak](const Path& path) {
    auto shared = weak.lock();
    if (!shared) return;
    std::lock_guard lock(shared->mutex);
    if (shared->cancelled) return;
    shared->current = path;
    auto queue = shared->queue.lock();
    if (!queue) return;
    queue->async([shared, path] {
      UpdateHandler handler;
      {
        std::lock_guard lock(shared->mutex);
        if (shared->cancelled) return;
        handler = shared->handler;
      }
      // The lock is released first, so the handler can call currentPath() or
      // setPathUpdateHandler() without deadlock.
      if (handler) handler(path);
    });
  });
}

Path PathMonitor::currentPath() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->current;
}

void PathMonitor::cancel() {
  bool wasStarted;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->cancelled) return;
    shared_->cancelled = true;
    wasStarted = shared_->started;
  }
  // Outside the lock, because stop() may join a thread that is waiting for this mutex in a
  // delivery.
  if (wasStarted) source_->stop();
}

}  // namespace platform::net
