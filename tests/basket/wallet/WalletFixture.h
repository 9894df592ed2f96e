#pragma once

// The wallet's screens on the headless host against the stand-in service on loopback: the app's transport and
// payment client pointed at it, the demo diner signed in, stored values in a temporary file, a network path
// that is up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/Coordinator.h"
#include "config/BuildConfig.h"
#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/views/Modifiers.h"
#include "service/Service.h"

namespace yumbora::testing {

class WalletTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("yumbora-wallet-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    platform::foundation::UserDefaults::setStandardPath(folder_ / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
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
    path_ = std::make_shared<platform::net::ScriptedPathSource>();
    NetworkManager::replaceShared(std::make_unique<NetworkManager>(path_));
    NetworkManager::shared().startMonitoring();
    path_->deliver(platform::net::PathStatus::satisfied);
    ASSERT_TRUE(runUntil([] { return NetworkManager::shared().isSatisfied(); }));
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
  }
  void TearDown() override {
    host.reset();
    controllers.reset();
    platform::services::PaymentAPIClient::shared().setBackend(nullptr);
    platform::ui::AssetCatalog::install(nullptr);
    platform::ui::ImageProvider::install(nullptr);
    settle();
    service.reset();
    AppConstants::setServiceRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool runUntil(const std::function<bool()>& done) {
    return platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
  }
  void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
    if (host) host->settle();
  }

  // Signs a diner in at the service and stores what the sign-in screen stores.
  UserModel signIn(const std::string& username = "diner@yumbora.test", const std::string& password = "demo-diner-1",
                   bool signUp = false) {
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(
        platform::foundation::Json{{"username", username},
                                   {"password", password},
                                   {"device_name", "iOS"},
                                   {"role_id", "5"},
                                   {"first_name", "Other"}},
        std::nullopt, {}, signUp ? AppConstants::signupURL() : AppConstants::loginURL(), HTTPMethod::POST,
        BodyType::formURLEncoded, false,
        [&](std::string, std::optional<UserModel> record, std::optional<platform::foundation::Json>) {
          platform::foundation::DispatchQueue::main().async([&, record] {
            user = record;
            done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(user) << "the diner signs in";
    if (!user) return {};
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::customerId, user->id);
    StoredValues::setUserData(*user);
    return *user;
  }

  void show(platform::ui::AnyView screen) {
    host->show(controllers->root(std::move(screen).environmentObject(coordinator)));
    settle();
  }
  // Waits until the screen named `identifier` is on screen and its loading overlay `loading` is gone.
  bool waitUntilLoaded(const std::string& identifier, const std::string& loading) {
    return runUntil([&] {
      host->settle();
      return host->findIdentifier(identifier) && !host->findIdentifier(loading);
    });
  }
  bool waitFor(const std::function<bool()>& done) {
    bool met = runUntil([&] {
      host->settle();
      return done();
    });
    host->settle();
    return met;
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  std::size_t countWithPrefix(const std::string& prefix) const {
    return host
        ->findAll([&](const platform::ui::Node& n) {
          auto* a = dynamic_cast<const platform::ui::AccessibilityView*>(n.primitive());
          return a && a->identifier().rfind(prefix, 0) == 0;
        })
        .size();
  }
  bool tapIdentifier(const std::string& identifier) {
    bool tapped = host->tapIdentifier(identifier);
    settle();
    return tapped;
  }
  bool tapText(const std::string& text) {
    bool tapped = host->tapText(text);
    settle();
    return tapped;
  }
  // Taps a control, scrolling the screen down to it when it is below the fold.
  bool tapShown(const std::string& identifier) {
    for (int step = 0; step < 8; ++step) {
      if (host->tapIdentifier(identifier)) {
        settle();
        return true;
      }
      host->scroll(host->findType("ScrollView"), {0, 300});
      host->settle();
    }
    return false;
  }

  std::unique_ptr<standin::Service> service;
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;

private:
  std::filesystem::path folder_;
  std::shared_ptr<platform::net::ScriptedPathSource> path_;
};

}  // namespace yumbora::testing
