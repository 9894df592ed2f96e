/*
 * Runs discovery tests against a live service inside the test process, so requests take the app's
 * own path through the transport. SetUp prepares storage, the service and the network state in
 * that order and ends only once the network manager reports a usable path. Tests then wait for
 * asynchronous answers with runUntil and drain leftover work with settle. signIn and storeAddress
 * prepare the session and the stored values that a test starts from.
 */
#pragma once

// The stand-in service on loopback, the app's transport pointed at it, stored values in a temporary file and a
// network path that is up; the main queue runs on the test's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "discovery/DiscoveryRequests.h"
#include "models/AccountRecords.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/StoredKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "service/Service.h"

namespace yumbora::testing {

class DiscoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("yumbora-discovery-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    startService();
    path_ = std::make_shared<platform::net::ScriptedPathSource>();
    // The manager shares path_ with the fixture, so the status delivered below reaches it.
    // Monitoring starts before that delivery.
    NetworkManager::replaceShared(std::make_unique<NetworkManager>(path_));
    NetworkManager::shared().startMonitoring();
    path_->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
  }
  // Pending callbacks run while the service still exists. The folder goes last because the service
  // keeps its data inside it, and the error code overload keeps a failed removal from throwing.
  void TearDown() override {
    settle();
    service_.reset();
    AppConstants::setServiceRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void startService() {
    standin::ServiceOptions options;
    options.dataDir = folder_ / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    service_ = std::make_unique<standin::Service>(std::move(options));
    service_->start();
    // The address is read after start and handed to the app, which builds its request URLs from
    // it.
    AppConstants::setServiceRoot(service_->baseUrl());
  }

  // The limit of ten seconds turns a condition that never comes true into a false result instead
  // of a test that hangs.
  bool runUntil(const std::function<bool()>& done) {
    return platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
  }
  // Work on the main queue can hand blocks to the session's delegate queue, and those can post
  // back. The empty sync waits for that queue between two passes over the main one.
  void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
  }

  // Signs in as the demo diner through the app's transport, which keeps the session tokens it is given.
  void signIn() {
    // Kept apart from user because a refused sign-in also answers, only without a record. The wait
    // then ends at once and the check on user reports it.
    bool done = false;
    std::optional<UserModel> user;
    sendDiscoveryRequest<UserModel>(
        platform::foundation::Json{
            {"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_name", "iOS"}, {"role_id", "5"}},
        AppConstants::loginURL(), HTTPMethod::POST, [&](std::string, std::optional<UserModel> record) {
          user = std::move(record);
          done = true;
        });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(user) << "the demo diner signs in";
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::customerId, user->id);
  }

  // Coordinates are stored as strings. The defaults are the same ones the directions test expects
  // as its starting point.
  void storeAddress(const std::string& latitude = "53.8008", const std::string& longitude = "-1.5491") {
    platform::foundation::UserDefaults::standard().set(StoredKey::selectedAddress,
                                                       platform::foundation::Json{{"id", 3},
                                                                                  {"title", "Home"},
                                                                                  {"address", "1 High Street"},
                                                                                  {"zipcode", "YB1 2AB"},
                                                                                  {"latitude", latitude},
                                                                                  {"longitude", longitude}});
  }

  std::unique_ptr<standin::Service> service_;

private:
  std::filesystem::path folder_;
  std::shared_ptr<platform::net::ScriptedPathSource> path_;
};

}  // namespace yumbora::testing
