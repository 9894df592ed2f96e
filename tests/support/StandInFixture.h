#pragma once

// The stand-in service on loopback in a temporary folder, the app's transport pointed at it, stored values in a
// temporary file, a memory keychain and a network path that is up; the main queue runs on the test's thread.
// A folder's fixture derives from it and adds its own screens or requests.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "service/Service.h"
#include "service/TestScript.h"
#include "tests/support/SeededServiceData.h"

namespace yumbora::testing {

class StandInTest : public ::testing::Test {
protected:
  // `folderPrefix` names the temporary folder ("yumbora-discovery-…"), so a left-over one says whose it is;
  // `waitLimit` is how long runUntil waits by default.
  explicit StandInTest(std::string folderPrefix = "yumbora-test",
                       std::chrono::seconds waitLimit = std::chrono::seconds(10))
      : folderPrefix_(std::move(folderPrefix)), waitLimit_(waitLimit) {}

  // A folder's fixture whose tests start the service themselves (startService()) answers false.
  virtual bool startsServiceAtSetUp() const { return true; }
  // Lets a folder's fixture change how the service is set up before it starts.
  virtual void configureService(standin::ServiceOptions&) {}

  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / (folderPrefix_ + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    if (startsServiceAtSetUp()) startService();
    path_ = std::make_shared<platform::net::ScriptedPathSource>();
    previousNetwork_ = NetworkManager::replaceShared(std::make_unique<NetworkManager>(path_));
    NetworkManager::shared().startMonitoring();
    reportNetwork(platform::net::PathStatus::satisfied);
  }
  void TearDown() override {
    settle();
    service.reset();
    AppConstants::setServiceRoot("");
    NetworkManager::replaceShared(std::move(previousNetwork_));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The stand-in on loopback in the test's folder, the app's transport pointed at it.
  void startService() {
    standin::ServiceOptions options;
    options.dataDir = folder_ / "service";
    options.testMode = true;
    options.passwordIterations = 1000;  // the production work factor costs most of a second per hash
    configureService(options);
    SeededServiceData::copyInto(options);
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    AppConstants::setServiceRoot(service->baseUrl());
  }

  bool runUntil(const std::function<bool()>& done) { return runUntil(done, waitLimit_); }
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    return platform::foundation::RunLoop::main().runUntil(done, timeout);
  }
  // Runs what is due on the main queue, lets the transport's callback queue finish what it holds, and runs
  // what that posted back.
  void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
  }

  // Signs in as the demo diner through the app's transport, which keeps the session tokens it is given, and
  // stores what the sign-in screen stores.
  void signIn() {
    auto user = sendSignIn(platform::foundation::Json{
        {"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_name", "iOS"}, {"role_id", "5"}});
    ASSERT_TRUE(user) << "the demo diner signs in";
    storeSignedIn(*user);
  }
  // Signs a diner in as `signIn` does and stores the diner's record too, as the sign-in screen's answer does.
  void signInWithProfile(const std::string& username = "diner@yumbora.test",
                         const std::string& password = "demo-diner-1") {
    auto user = sendSignIn(platform::foundation::Json{
        {"username", username}, {"password", password}, {"device_name", "iOS"}, {"role_id", "5"}});
    ASSERT_TRUE(user) << username << " signs in";
    storeSignedIn(*user);
    StoredValues::setUserData(*user);
  }
  // Sends a sign-in form (or a sign-up one, to `url`) through the app's transport and waits for the answer.
  std::optional<UserModel> sendSignIn(const platform::foundation::Json& form,
                                      const std::string& url = AppConstants::loginURL()) {
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(
        form, std::nullopt, {}, url, HTTPMethod::POST, BodyType::formURLEncoded, false,
        [&](std::string, std::optional<UserModel> record, std::optional<platform::foundation::Json>) {
          platform::foundation::DispatchQueue::main().async([&, record] {
            user = record;
            done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return user;
  }
  // What the sign-in screen stores for a signed-in diner.
  static void storeSignedIn(const UserModel& user) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::customerId, user.id);
  }

  // A delivery address in the demo town (or wherever the coordinates say).
  void storeAddress(const std::string& latitude = "53.8008", const std::string& longitude = "-1.5491") {
    platform::foundation::UserDefaults::standard().set(StoredKey::selectedAddress,
                                                       platform::foundation::Json{{"id", 3},
                                                                                  {"title", "Home"},
                                                                                  {"address", "1 High Street"},
                                                                                  {"zipcode", "YB1 2AB"},
                                                                                  {"latitude", latitude},
                                                                                  {"longitude", longitude}});
  }

  // The stand-in answers `endpoint` (relative to the API path) with this status and body from now on.
  void script(const std::string& endpoint, int status, const std::string& body) {
    standin::ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    service->testScript().set(endpoint, answer);
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::chrono::seconds waitLimit() const { return waitLimit_; }
  platform::net::ScriptedPathSource& networkPath() { return *path_; }
  // Reports `status` as the network path and waits until the app's watcher holds it: the watcher takes
  // paths on its own queue, so a request sent straight after delivering could still see the old one.
  void reportNetwork(platform::net::PathStatus status) {
    path_->deliver(status);
    ASSERT_TRUE(runUntil([status] { return NetworkManager::shared().status() == status; }));
  }

  std::unique_ptr<standin::Service> service;

private:
  std::string folderPrefix_;
  std::chrono::seconds waitLimit_;
  std::filesystem::path folder_;
  std::shared_ptr<platform::net::ScriptedPathSource> path_;
  std::unique_ptr<NetworkManager> previousNetwork_;
};

}  // namespace yumbora::testing
