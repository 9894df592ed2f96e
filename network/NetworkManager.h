#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/net/Path.h"
#include "platform/net/PathMonitor.h"

namespace yumbora {

// The app's one watcher of the network path. Requests are sent only while the
// latest path is satisfied; every path update posts "AppInOffline" on the main
// queue, whether or not the status changed.
class NetworkManager {
public:
  static NetworkManager& shared();
  // Puts another instance in place of the shared one (tests start from a fresh
  // monitor) and returns the previous one.
  static std::unique_ptr<NetworkManager> replaceShared(std::unique_ptr<NetworkManager> manager);

  // Watches the process's path source; with `source`, that one.
  NetworkManager();
  explicit NetworkManager(std::shared_ptr<platform::net::PathSource> source);
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Installs the update handler and starts the monitor on a serial queue
  // labelled "NetworkMonitor". Later calls do nothing.
  void startMonitoring();
  // Waits for the monitor's first path, at most `deadline`; whether it has come. Requests sent before it
  // are refused as offline, so launch work waits here once.
  bool waitForFirstPath(std::chrono::milliseconds deadline);

  // requiresConnection until the first path arrives.
  platform::net::PathStatus status() const { return status_.load(); }
  bool isSatisfied() const { return status() == platform::net::PathStatus::satisfied; }
  bool isReachableOnCellular() const { return isReachableOnCellular_.load(); }

private:
  std::unique_ptr<platform::net::PathMonitor> monitor_;
  std::atomic<platform::net::PathStatus> status_{platform::net::PathStatus::requiresConnection};
  std::atomic<bool> isReachableOnCellular_{true};
  std::atomic<bool> started_{false};
  std::mutex firstPathMutex_;
  std::condition_variable firstPathArrived_;
  bool hasFirstPath_ = false;
};

}  // namespace yumbora
