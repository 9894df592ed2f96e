#pragma once

// The wallet's screens on the headless host against the stand-in service on loopback: the app's transport and
// payment client pointed at it, the demo diner signed in, stored values in a temporary file, a network path
// that is up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "models/AccountRecords.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/PaymentStandIn.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

class WalletTest : public ScreenTest {
protected:
  WalletTest() : ScreenTest("yumbora-wallet") {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    usePaymentStandIn(service->baseUrl());
  }
  void TearDown() override {
    host.reset();
    controllers.reset();
    releasePaymentStandIn();
    ScreenTest::TearDown();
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
    ScreenTest::show(std::move(screen));
    settle();
  }
  // Waits until the screen named `identifier` is on screen and its loading overlay `loading` is gone.
  bool waitUntilLoaded(const std::string& identifier, const std::string& loading) {
    return runUntil([&] {
      host->settle();
      return host->findIdentifier(identifier) && !host->findIdentifier(loading);
    });
  }
  bool waitFor(const std::function<bool()>& done) { return waitUntil(done); }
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
};

}  // namespace yumbora::testing
