#pragma once

// The account screens on the headless host against the stand-in service on loopback: stored values and the
// keychain in a fresh temporary place, a satisfied network path, the providers' stand-ins on, and the Google
// and Apple consent steps answered from a script.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "network/SessionTokens.h"
#include "network/StoredValues.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AppleSignIn.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/services/SignInConsent.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/views/TextField.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

class AccountTest : public ScreenTest {
protected:
  // The account screens are tested as laid out without the app's pictures, as they always were.
  AccountTest() : ScreenTest("yumbora-account-test", std::chrono::seconds(15), false) {}

  void configureService(standin::ServiceOptions& options) override {
    options.socialProviders = true;
    options.clock = [this] { return now.load(); };
  }

  // Shown and brought up to date before the test looks.
  void show(platform::ui::AnyView screen) {
    ScreenTest::show(std::move(screen));
    host->settle();
  }

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    consent = std::make_shared<platform::services::ScriptedConsentBackend>();
    platform::services::GoogleSignIn::sharedInstance().reset();
    platform::services::GoogleSignIn::sharedInstance().setConsentBackend(consent);
    platform::services::AuthorizationController::reset();
    platform::services::AuthorizationController::setConsentBackend(consent);

    // As the launch sets it: a touch outside a field puts the keyboard away.
    platform::ui::uikit::KeyboardManager::shared().setResignOnTouchOutside(true);
  }

  void TearDown() override {
    host.reset();
    controllers.reset();
    platform::foundation::RunLoop::main().runUntilIdle();
    platform::services::GoogleSignIn::sharedInstance().reset();
    platform::services::AuthorizationController::reset();
    ScreenTest::TearDown();
  }

  // The first text field at or below the element with `identifier`.
  platform::ui::Node* fieldIn(const std::string& identifier) const { return textFieldAt(*host, identifier); }
  // Focuses the field of the element with `identifier` and types `text` into it.
  bool typeInto(const std::string& identifier, const std::string& text) {
    auto* field = fieldIn(identifier);
    if (!field || !host->tap(field)) return false;
    const bool typed = host->type(text);
    // A touch outside the field puts the keyboard away, so what it covered can be tapped.
    host->tap(platform::ui::Point{4, 60});
    return typed;
  }

  // The latest one-time code the service sent a customer on a channel ("email", "phone").
  std::string lastCode(std::int64_t customer, const std::string& channel) const {
    auto message = service->outbox().last(customer, channel);
    if (!message) return {};
    return message->text.substr(message->text.size() - 6);
  }
  std::string lastCodeFor(const std::string& channel) const {
    auto messages = service->outbox().messages();
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->channel == channel) return it->text.substr(it->text.size() - 6);
    return {};
  }

  // Stores site settings that ask for verification after sign-in on `type` ("phone", "mail", "both"), or none.
  void storeSettings(std::int64_t signupVerify, const std::string& type, const std::string& social = "Y") {
    SiteSettingsModel settings;
    settings.signupVerify = signupVerify;
    settings.signupVerifyType = type;
    settings.googleLogin = social;
    settings.appleLogin = social;
    StoredValues::setSiteSettings(settings);
  }
  bool flag(const char* key) const { return platform::foundation::UserDefaults::standard().flag(key); }

  std::atomic<std::int64_t> now{1'800'000'000};
  std::shared_ptr<platform::services::ScriptedConsentBackend> consent;
};

}  // namespace yumbora::testing
