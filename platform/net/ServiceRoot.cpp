/*
 * Keeps one process-wide root string, seeded from the build configuration on first use; a mutex
 * covers each access, and readers get a copy.
 */
#include "platform/net/ServiceRoot.h"

#include <mutex>

#include "config/BuildConfig.h"

namespace platform::net {

namespace {
std::mutex rootMutex;
std::string& root() {
  static std::string value(yumbora::config::serviceRoot());
  return value;
}
}  // namespace

std::string serviceRoot() {
  std::lock_guard lock(rootMutex);
  return root();
}

void setServiceRoot(std::string newRoot) {
  std::lock_guard lock(rootMutex);
  root() = std::move(newRoot);
}

}  // namespace platform::net
