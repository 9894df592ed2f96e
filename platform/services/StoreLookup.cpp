/*
 * Builds and starts app store lookups against a root address that can be overridden for the whole
 * process. Each request reads the root anew, so setRoot affects later lookups and not those
 * already built.
 */
#include "platform/services/StoreLookup.h"

#include <mutex>

#include "platform/foundation/Url.h"
#include "platform/net/ServiceRoot.h"

namespace platform::services {

namespace {

// Guards the override below, which must be touched only with this mutex held.
std::mutex rootMutex;
std::optional<std::string>& configuredRoot() {
  // Created on first use, so setRoot also works during static initialisation.
  static std::optional<std::string> root;
  return root;
}

}  // namespace

std::string StoreLookup::root() {
  std::lock_guard lock(rootMutex);
  return configuredRoot().value_or(platform::net::serviceRoot());
}

void StoreLookup::setRoot(std::string root) {
  std::lock_guard lock(rootMutex);
  if (root.empty())
    configuredRoot().reset();
  else
    configuredRoot() = std::move(root);
}

platform::net::URLRequest StoreLookup::request(const std::string& bundleId) {
  auto base = root();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return platform::net::URLRequest(base + "/lookup?bundleId=" + platform::foundation::formUrlEncode(bundleId),
                                   platform::net::CachePolicy::reloadIgnoringLocalAndRemoteCacheData, kTimeout);
}

std::shared_ptr<platform::net::URLSessionDataTask> StoreLookup::lookup(const std::string& bundleId,
                                                                       platform::net::DataTaskCompletion completion,
                                                                       platform::net::URLSession& session) {
  // The returned task is already running, so the caller need not resume it.
  auto task = session.dataTask(request(bundleId), std::move(completion));
  task->resume();
  return task;
}

}  // namespace platform::services
