/*
 * Turns the path monitor's updates into atomics that other threads read without a lock, and into a
 * flag with a condition variable for a caller that waits for the first update. The process-wide
 * instance is made on first use and can be swapped, both under one mutex. The state keeps its
 * starting values until startMonitoring has run.
 */
#include "network/NetworkManager.h"

#include <mutex>

#include "network/NotificationNames.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace yumbora {

using platform::foundation::DispatchQueue;

namespace {
std::mutex sharedMutex;
std::unique_ptr<NetworkManager>& sharedSlot() {
  static std::unique_ptr<NetworkManager> slot;
  return slot;
}
}  // namespace

NetworkManager& NetworkManager::shared() {
  std::lock_guard lock(sharedMutex);
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_unique<NetworkManager>();
  return *slot;
}

// The caller owns the returned instance, and references taken from shared() earlier stay valid
// only while it lives. Passing null empties the slot, so the next shared() builds a new manager.
std::unique_ptr<NetworkManager> NetworkManager::replaceShared(std::unique_ptr<NetworkManager> manager) {
  std::lock_guard lock(sharedMutex);
  auto previous = std::move(sharedSlot());
  sharedSlot() = std::move(manager);
  return previous;
}

NetworkManager::NetworkManager() : monitor_(std::make_unique<platform::net::PathMonitor>()) {}

NetworkManager::NetworkManager(std::shared_ptr<platform::net::PathSource> source)
    : monitor_(std::make_unique<platform::net::PathMonitor>(std::move(source))) {}

void NetworkManager::startMonitoring() {
  // The exchange tests and sets in one step, so of two racing callers one installs the handler.
  if (started_.exchange(true)) return;
  monitor_->setPathUpdateHandler([this](const platform::net::Path& path) {
    status_.store(path.status);
    isReachableOnCellular_.store(path.isExpensive);
    {
      // Setting the flag under the waiter's mutex keeps the notification from falling between its
      // check and its sleep. The status is stored earlier, so a woken waiter reads the first
      // path's value.
      std::lock_guard lock(firstPathMutex_);
      hasFirstPath_ = true;
    }
    firstPathArrived_.notify_all();
    DispatchQueue::main().async(
        [] { platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::appInOffline); });
    platform::foundation::logDetail(path.isExpensive ? "true" : "false");
  });
  monitor_->start(std::make_shared<DispatchQueue>("NetworkMonitor"));
}

bool NetworkManager::waitForFirstPath(std::chrono::milliseconds deadline) {
  std::unique_lock lock(firstPathMutex_);
  return firstPathArrived_.wait_for(lock, deadline, [this] { return hasFirstPath_; });
}

}  // namespace yumbora
