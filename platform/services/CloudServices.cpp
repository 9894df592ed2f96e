#include "platform/services/CloudServices.h"

#include <atomic>

#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServiceRoot.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/ServicePushTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceRemoteConfigBackend.h"

namespace platform::services {

namespace {
std::atomic<bool> configured{false};
}

void CloudServices::configure() { configure(platform::net::serviceRoot()); }

void CloudServices::configure(const std::string& root) {
  std::string base = root;
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto& messaging = platform::notifications::Messaging::messaging();
  if (!messaging.isConfigured())
    messaging.configure(std::make_unique<platform::notifications::ServicePushTransport>(
                            base, platform::foundation::UserDefaults::standard()),
                        platform::notifications::UserNotificationCenter::current());
  auto& remoteConfig = RemoteConfig::remoteConfig();
  if (!remoteConfig.isConfigured()) remoteConfig.configure(std::make_unique<ServiceRemoteConfigBackend>(base));
  configured = true;
}

bool CloudServices::isConfigured() { return configured; }

}  // namespace platform::services
