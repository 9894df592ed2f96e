#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "config/BuildConfig.h"
#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/views/TextField.h"
#include "service/Service.h"

namespace yumbora::testing {

using platform::foundation::Json;

// A fresh device signed in as the demo diner against a running stand-in: keyed defaults in a temporary
// folder, an in-memory keychain, a network path that is up, the payment client on the stand-in's payment
// service, the main loop on the test thread and the console captured.
class CardsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("yumbora-cards-test-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    platform::foundation::RunLoop::main().bindToCurrentThread();
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    paths_ = std::make_shared<platform::net::ScriptedPathSource>();
    NetworkManager::replaceShared(std::make_unique<NetworkManager>(paths_));
    NetworkManager::shared().startMonitoring();
    paths_->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
    log = std::make_unique<platform::foundation::LogCapture>();

    standin::ServiceOptions options;
    options.dataDir = folder_ / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    AppConstants::setServiceRoot(service->baseUrl());
    platform::services::PaymentAPIClient::setDefaultPublishableKey(std::string(config::paymentPublishableKey()));
    platform::services::PaymentAPIClient::shared().setBackend(
        std::make_shared<platform::services::ServicePaymentBackend>(service->baseUrl()));
    ASSERT_NO_FATAL_FAILURE(signIn());
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
    platform::ui::uikit::KeyboardManager::shared().setResignOnTouchOutside(true);
  }

  void TearDown() override {
    host.reset();
    controllers.reset();
    settle();
    platform::services::PaymentAPIClient::shared().setBackend(nullptr);
    if (service) service->stop();
    AppConstants::setServiceRoot("");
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
  }

  // The diner's saved cards as the service lists them now.
  std::vector<CardModel> savedCards() {
    std::optional<std::vector<CardModel>> cards;
    bool done = false;
    APIManager().requestBuilder<std::vector<CardModel>>(
        Json::object(), std::nullopt, {}, AppConstants::apiBase() + "cards/", HTTPMethod::GET, BodyType::formURLEncoded,
        false, [&](std::string, std::optional<std::vector<CardModel>> record, auto) {
          platform::foundation::DispatchQueue::main().async([&, record] {
            cards = record;
            done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return cards.value_or(std::vector<CardModel>{});
  }

  // Every byte the device and the service keep on disk, and the console, for looking for a card's secrets.
  std::string everythingKept() {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const auto& line : log->lines()) all += line + "\n";
    return all;
  }

  // Shows `screen` inside the window's presentation root.
  void show(platform::ui::AnyView screen) {
    host->show(controllers->root(std::move(screen)));
    host->settle();
  }
  // Runs the main queue, redrawing, until `done` holds; false on time-out.
  bool waitUntil(const std::function<bool()>& done) {
    const bool held = platform::foundation::RunLoop::main().runUntil(
        [&] {
          host->settle();
          return done();
        },
        std::chrono::seconds(20));
    host->settle();
    return held;
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  bool waitForText(const std::string& text) {
    return waitUntil([&] { return showsText(text); });
  }
  bool waitForIdentifier(const std::string& identifier) {
    return waitUntil([&] { return shows(identifier); });
  }
  // The first text field at or below the element with `identifier`.
  platform::ui::Node* fieldIn(const std::string& identifier) const {
    std::function<platform::ui::Node*(platform::ui::Node*)> find =
        [&](platform::ui::Node* node) -> platform::ui::Node* {
      if (!node) return nullptr;
      if (dynamic_cast<const platform::ui::TextFieldView*>(node->primitive())) return node;
      for (const auto& child : node->children())
        if (auto* found = find(child.get())) return found;
      return nullptr;
    };
    return find(host->findIdentifier(identifier));
  }
  // The text of that field, or nothing without one.
  std::optional<std::string> fieldText(const std::string& identifier) const {
    auto* node = fieldIn(identifier);
    if (!node) return std::nullopt;
    return static_cast<const platform::ui::TextFieldView*>(node->primitive())->text();
  }
  // Focuses that field and types `text` into it.
  bool typeInto(const std::string& identifier, const std::string& text) {
    auto* field = fieldIn(identifier);
    if (!field || !host->tap(field)) return false;
    const bool typed = host->type(text);
    host->settle();
    return typed;
  }
  // Types a whole card into the card form of the sheet on top.
  void typeCard(const std::string& holder, const std::string& number, const std::string& expiry,
                const std::string& cvv) {
    ASSERT_TRUE(typeInto("card.holder", holder));
    ASSERT_TRUE(typeInto("card.number", number));
    ASSERT_TRUE(typeInto("card.expiry", expiry));
    ASSERT_TRUE(typeInto("card.cvv", cvv));
  }

  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
  std::filesystem::path folder_;
  std::shared_ptr<platform::net::ScriptedPathSource> paths_;
  std::unique_ptr<platform::foundation::LogCapture> log;
  std::unique_ptr<standin::Service> service;
};

}  // namespace yumbora::testing
