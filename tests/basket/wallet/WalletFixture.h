#pragma once

// The wallet's screens on the headless host against the stand-in service on loopback: the app's transport and
// payment client pointed at it, the demo diner signed in, stored values in a temporary file, a network path
// that is up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Coordinator.h"
#include "models/AccountRecords.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/HostQueries.h"
#include "tests/support/PaymentStandIn.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

class WalletTest : public StandInTest {
protected:
  WalletTest() : StandInTest("yumbora-wallet") {}

  void SetUp() override {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    usePaymentStandIn(service->baseUrl());
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
  }
  void TearDown() override {
    host.reset();
    controllers.reset();
    releasePaymentStandIn();
    platform::ui::AssetCatalog::install(nullptr);
    platform::ui::ImageProvider::install(nullptr);
    StandInTest::TearDown();
  }

  void settle() {
    StandInTest::settle();
    if (host) host->settle();
  }

  // Signs a diner in (or up) at the service and stores what the sign-in screen stores.
  UserModel signIn(const std::string& username = "diner@yumbora.test", const std::string& password = "demo-diner-1",
                   bool signUp = false) {
    auto user = sendSignIn(platform::foundation::Json{{"username", username},
                                                      {"password", password},
                                                      {"device_name", "iOS"},
                                                      {"role_id", "5"},
                                                      {"first_name", "Other"}},
                           signUp ? AppConstants::signupURL() : AppConstants::loginURL());
    EXPECT_TRUE(user) << "the diner signs in";
    if (!user) return {};
    storeSignedIn(*user);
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
  bool waitFor(const std::function<bool()>& done) { return waitOnHost(*host, done, std::chrono::seconds(10)); }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  std::size_t countWithPrefix(const std::string& prefix) const { return countIdentifiersWithPrefix(*host, prefix); }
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

  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
};

}  // namespace yumbora::testing
