#pragma once

// The account view model against the running stand-in service: the app's stored values in a temporary
// file, a satisfied network path, the demo diner signed in through the app's own transport.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "account/ProfileViewModels.h"
#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "tests/service/ServiceFixture.h"

namespace yumbora::testing {

using platform::foundation::Json;

inline constexpr const char* kDemoDiner = "diner@yumbora.test";
inline constexpr const char* kDemoPassword = "demo-diner-1";

class ProfileViewModelsTest : public standin::testing::ServiceTest {
protected:
  void SetUp() override {
    log = std::make_unique<platform::foundation::LogCapture>();
    platform::foundation::RunLoop::main().bindToCurrentThread();
    platform::foundation::UserDefaults::setStandardPath(data.path() / "app-defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    paths = std::make_shared<platform::net::ScriptedPathSource>();
    previousNetwork = NetworkManager::replaceShared(std::make_unique<NetworkManager>(paths));
    NetworkManager::shared().startMonitoring();
    paths->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
    // Bookings are upcoming by the day, as seeded: the service keeps real time.
    auto o = options();
    o.clock = {};
    startService(o);
    AppConstants::setServiceRoot(service->baseUrl());
    vm = std::make_shared<ProfileViewModels>();
  }

  void TearDown() override {
    vm.reset();
    settle();
    AppConstants::setServiceRoot("");
    NetworkManager::replaceShared(std::move(previousNetwork));
    log.reset();
  }

  static bool runUntil(const std::function<bool()>& done) {
    return platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(20));
  }
  static void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
  }

  // Signs in through the app's transport and keeps what sign-in keeps: the tokens, the customer id, the
  // signed-in flag and the user.
  UserModel signInAs(const std::string& username, const std::string& password, const std::string& url) {
    struct Outcome {
      bool done = false;
      std::optional<UserModel> user;
      std::string message;
    };
    auto outcome = std::make_shared<Outcome>();
    APIManager().requestBuilder<UserModel>(
        Json{{"username", username},
             {"password", password},
             {"device_name", "iOS"},
             {"device_id", ""},
             {"role_id", 5},
             {"first_name", "Second"}},
        std::nullopt, {}, url, HTTPMethod::POST, BodyType::formURLEncoded, false,
        [outcome](std::string message, std::optional<UserModel> user, std::optional<Json>) {
          platform::foundation::RunLoop::main().post([outcome, message, user] {
            outcome->message = message;
            outcome->user = user;
            outcome->done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->user) << outcome->message;
    if (!outcome->user) return {};
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::customerId, outcome->user->id);
    defaults.set(StoredKey::isLogin, true);
    StoredValues::setUserData(*outcome->user);
    return *outcome->user;
  }
  UserModel signInDemoDiner() { return signInAs(kDemoDiner, kDemoPassword, AppConstants::loginURL()); }
  // A diner of their own, with no orders, bookings or cards.
  UserModel signUpOtherDiner(const std::string& username = "other.diner@yumbora.test") {
    return signInAs(username, "other-diner-1", AppConstants::signupURL());
  }

  // Waits for the answer of a call that set `inProgress`.
  bool waitForAnswer() {
    return runUntil([this] { return !*vm->inProgress; });
  }
  bool waitForPage() {
    return runUntil([this] { return !*vm->isAPICalling; });
  }

  // The next answer of an endpoint (relative to the API path) is this one.
  void scriptNext(const std::string& endpoint, int status, const std::string& body,
                  standin::ScriptedAnswer::BodyKind kind = standin::ScriptedAnswer::BodyKind::Json) {
    standin::ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.kind = kind;
    answer.times = 1;
    service->testScript().set(endpoint, answer);
  }

  std::shared_ptr<ProfileViewModels> vm;
  std::shared_ptr<platform::net::ScriptedPathSource> paths;
  // The transport's log of each exchange, kept off the console.
  std::unique_ptr<platform::foundation::LogCapture> log;

private:
  std::unique_ptr<NetworkManager> previousNetwork;
};

}  // namespace yumbora::testing
