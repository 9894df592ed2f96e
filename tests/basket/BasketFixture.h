#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "basket/CartManager.h"
#include "config/BuildConfig.h"
#include "models/MenuRecords.h"
#include "models/RestaurantRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DateRegion.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "service/Service.h"

namespace yumbora::testing {

using platform::foundation::Json;

// A fresh device for every test: keyed defaults in a temporary folder, an in-memory keychain, a network
// path that is up, the main loop on the test thread, the London region and the console captured.
class BasketTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("yumbora-basket-test-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    platform::foundation::RunLoop::main().bindToCurrentThread();
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    paths_ = std::make_shared<platform::net::ScriptedPathSource>();
    NetworkManager::replaceShared(std::make_unique<NetworkManager>(paths_));
    NetworkManager::shared().startMonitoring();
    paths_->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
    platform::foundation::DeviceRegion::overrideLocale("en_GB");
    platform::foundation::DeviceRegion::overrideTimeZone("Europe/London");
    log = std::make_unique<platform::foundation::LogCapture>();
    customTipAmount.reset();
  }

  void TearDown() override {
    engine.reset();
    settle();
    if (service) service->stop();
    AppConstants::setServiceRoot("");
    platform::foundation::DeviceRegion::overrideLocale(std::nullopt);
    platform::foundation::DeviceRegion::overrideTimeZone(std::nullopt);
    log.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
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

  CartManager& makeEngine() {
    engine = CartManager::makeForTesting();
    return *engine;
  }

  void startService() {
    standin::ServiceOptions options;
    options.dataDir = folder_ / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    AppConstants::setServiceRoot(service->baseUrl());
  }

  // Signs the demo diner in through the app's transport and keeps what the app keeps.
  void signIn() {
    std::optional<UserModel> user;
    bool done = false;
    APIManager().requestBuilder<UserModel>(Json{{"username", "diner@yumbora.test"},
                                                {"password", "demo-diner-1"},
                                                {"device_name", "iOS"},
                                                {"device_id", ""},
                                                {"role_id", 5}},
                                           std::nullopt, {}, AppConstants::loginURL(), HTTPMethod::POST,
                                           BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> record, auto) {
                                             platform::foundation::DispatchQueue::main().async([&, record] {
                                               user = record;
                                               done = true;
                                             });
                                           });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(user);
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::customerId, user->id);
    StoredValues::setUserData(*user);
    customerId = user->id;
  }

  // A menu item of one variant at `price` with add-ons worth `addOns` a unit.
  static RestaurantMenuModel item(std::int64_t id, double price, double addOns = 0, std::string addOnText = "") {
    RestaurantMenuModel menu;
    menu.id = id;
    menu.menuName = "Item " + std::to_string(id);
    auto variant = std::make_shared<VaraintModel>();
    variant->price = price;
    variant->name = "Regular";
    menu.arrVariant.push_back(variant);
    menu.addonPrice = addOns;
    menu.formatedAddon = std::move(addOnText);
    return menu;
  }

  static RestaurantDetailModel restaurantRecord(std::int64_t id) {
    RestaurantDetailModel r;
    r.id = id;
    r.online = "yes";
    r.restaurantStatus = "open";
    r.restaurantDelivery = "yes";
    r.restaurantPickup = "yes";
    return r;
  }

  std::string logText() const {
    std::string text;
    for (const auto& line : log->lines()) text += line + "\n";
    return text;
  }

  std::filesystem::path folder_;
  std::shared_ptr<platform::net::ScriptedPathSource> paths_;
  std::unique_ptr<platform::foundation::LogCapture> log;
  std::unique_ptr<standin::Service> service;
  std::unique_ptr<CartManager> engine;
  std::int64_t customerId = 0;
};

}  // namespace yumbora::testing
