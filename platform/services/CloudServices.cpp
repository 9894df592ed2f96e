/*
 * Sets up the push messaging and remote configuration clients, each with the address of its
 * service. The form without arguments resolves the stored addresses and hands them to the form
 * with two, which does the work. A client that is already configured is left alone, so repeated
 * calls do not replace a working backend.
 */
#include "platform/services/CloudServices.h"

#include <atomic>
#include <mutex>

#include "platform/foundation/UserDefaults.h"
#include "platform/net/PathMonitor.h"
#include "platform/net/ServiceRoot.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/ServicePushTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceRemoteConfigBackend.h"

namespace platform::services {

namespace {
// Atomic, so it can be read without taking the mutex, which guards only the two addresses below.
std::atomic<bool> configured{false};
std::mutex rootsMutex;
std::string configuredPushRoot, configuredRemoteConfigRoot;
}  // namespace

void CloudServices::setRoots(std::string pushRoot, std::string remoteConfigRoot) {
  std::lock_guard lock(rootsMutex);
  configuredPushRoot = std::move(pushRoot);
  configuredRemoteConfigRoot = std::move(remoteConfigRoot);
}

void CloudServices::configure() {
  std::string push, remoteConfig;
  {
    // The addresses are copied and the lock is released before any client is set up, so the mutex
    // is not held during that work.
    std::lock_guard lock(rootsMutex);
    push = configuredPushRoot;
    remoteConfig = configuredRemoteConfigRoot;
  }
  // Each address falls back by itself: with only the push address set, remote configuration still
  // goes to the service root.
  configure(push.empty() ? platform::net::serviceRoot() : push,
            remoteConfig.empty() ? platform::net::serviceRoot() : remoteConfig);
}

namespace {
// Removes all slashes at the end, so "root//" becomes "root" and a lone "/" becomes empty.
std::string withoutTrailingSlash(std::string root) {
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}
}  // namespace

void CloudServices::configure(const std::string& pushRoot, const std::string& remoteConfigRoot) {
  auto& messaging = platform::notifications::Messaging::messaging();
  if (!messaging.isConfigured())
    // The push channel follows the device's network, as the app's requests do.
    messaging.configure(
        std::make_unique<platform::notifications::ServicePushTransport>(
            withoutTrailingSlash(pushRoot), platform::foundation::UserDefaults::standard(),
            platform::notifications::ServicePushTransport::kRetryPause, std::make_unique<platform::net::PathMonitor>()),
        platform::notifications::UserNotificationCenter::current());
  auto& remoteConfig = RemoteConfig::remoteConfig();
  if (!remoteConfig.isConfigured())
    remoteConfig.configure(std::make_unique<ServiceRemoteConfigBackend>(withoutTrailingSlash(remoteConfigRoot)));
  // Set last, once both clients have been dealt with, even if both were configured beforehand.
  configured = true;
}

bool CloudServices::isConfigured() { return configured; }

}  // namespace platform::services
