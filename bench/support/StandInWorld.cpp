/*
 * Sets up what the app's network code needs to run in a bench: an empty folder, a seed, a service
 * in this process or apart, and a network path reported as up. On the way it replaces objects the
 * whole process shares, namely the stored values' path, the keychain, the service root and the
 * network manager, so two worlds at once would get in each other's way.
 */
#include "bench/support/StandInWorld.h"

#include <chrono>

#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"

namespace yumbora::bench {

StandInWorld::StandInWorld(const std::string& name, const SeedSizes& sizes, Where where)
    : folder(std::filesystem::temp_directory_path() / name) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
  platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
  standin::ServiceOptions options;
  options.dataDir = folder / "service";
  options.seedDir = writeSeed(folder / "seed", sizes);
  options.passwordIterations = 1000;  // the production work factor costs most of a second per hash
  if (where == Where::apart) {
    serviceApart = std::make_unique<ServiceApart>(options);
    // The address is known only once the service listens, so the root is set after the start in
    // both branches.
    AppConstants::setServiceRoot(serviceApart->baseUrl());
  } else {
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    AppConstants::setServiceRoot(service->baseUrl());
  }
  NetworkManager::replaceShared(std::make_unique<NetworkManager>(path));
  NetworkManager::shared().startMonitoring();
  path->deliver(platform::net::PathStatus::satisfied);
  // Turns the main loop until the manager reports the path as up, for ten seconds at most, so the
  // bench's first request does not meet a manager that still takes itself for offline.
  platform::foundation::RunLoop::main().runUntil([] { return NetworkManager::shared().isSatisfied(); },
                                                 std::chrono::seconds(10));
}

StandInWorld::~StandInWorld() {
  // The service ends before the folder goes, as its data lies inside. The error code keeps a
  // failed removal from throwing out of the destructor.
  service.reset();
  serviceApart.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace yumbora::bench
