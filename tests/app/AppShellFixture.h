#pragma once

// The app's root on the headless host, with its stored values in a temporary file, a network path the test
// reports, a scripted remote configuration and a store lookup that answers nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AppGlobals.h"
#include "app/PushTapObservers.h"
#include "app/YumboraApp.h"
#include "network/NetworkManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ScriptedRemoteConfigBackend.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"

namespace yumbora::testing {

// The random suffix keeps test runs from sharing stored values. As the first member of AppShell
// this is built before the others and destroyed after them, so the folder outlasts whatever they
// still do on the way out.
struct StoredValuesFile {
  StoredValuesFile() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("yumbora-shell-test-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
  }
  ~StoredValuesFile() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

struct AppShell : ::testing::Test {
  StoredValuesFile stored;
  std::shared_ptr<platform::net::ScriptedPathSource> path = std::make_shared<platform::net::ScriptedPathSource>();
  // Not owned: the remote configuration holds the backend, so this pointer is good only until
  // TearDown() resets that configuration.
  platform::services::ScriptedRemoteConfigBackend* remote = nullptr;
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
  std::unique_ptr<YumboraApp> app;

  void SetUp() override {
    // These values are global to the program, so each test puts them back to a known start.
    activeScreenName.clear();
    isBackSwipeEnabled = true;
    HeldPushTaps::shared().detach();
    previousNetwork = NetworkManager::replaceShared(std::make_unique<NetworkManager>(path));
    // The observer is in place before monitoring starts, so that pathReports misses no
    // announcement.
    reports = platform::foundation::NotificationCenter::defaultCenter().observe(
        "AppInOffline", [this](const platform::foundation::Notification&) { ++pathReports; });
    NetworkManager::shared().startMonitoring();
    auto& config = platform::services::RemoteConfig::remoteConfig();
    config.reset();
    auto backend = std::make_unique<platform::services::ScriptedRemoteConfigBackend>();
    // Taken before the move, which leaves backend empty.
    remote = backend.get();
    config.configure(std::move(backend));
    platform::services::StoreLookup::setRoot("http://127.0.0.1:1");
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
    // Has to come last: reportPath() goes through waitUntil(), which calls settle() on the host,
    // so the host must exist by now.
    reportPath(platform::net::PathStatus::satisfied);
  }
  void TearDown() override {
    // The host shows views made from the controllers and the app, so it goes first. The main queue
    // is then run empty while the test's own network manager is still the shared one, and only
    // afterwards does the previous manager return.
    host.reset();
    controllers.reset();
    app.reset();
    platform::services::RemoteConfig::remoteConfig().reset();
    platform::foundation::Bundle::main().restoreForTesting();
    platform::foundation::RunLoop::main().runUntilIdle();
    NetworkManager::replaceShared(std::move(previousNetwork));
  }

  // Reports a network path and waits until the monitor's announcement of it reached the main queue.
  void reportPath(platform::net::PathStatus status) {
    // The count is read before delivery, so an earlier announcement cannot end the wait: with 1
    // counted so far, it takes a second.
    const int before = pathReports;
    path->deliver(status);
    EXPECT_TRUE(waitUntil([&] { return pathReports > before; }));
  }

  void setFlag(const char* key, bool value) { platform::foundation::UserDefaults::standard().set(key, value); }
  void storeAddress() {
    platform::foundation::UserDefaults::standard().set(
        "selected_address",
        platform::foundation::Json{{"id", 3}, {"title", "Home"}, {"address", "1 High Street"}, {"zipcode", "YB1 2AB"}});
  }
  void signedInWithAddress() {
    // The keys must match the stored ones letter for letter, odd spellings included.
    setFlag("is_login", true);
    setFlag("is_welecome", true);
    setFlag("is_locationManage", true);
    storeAddress();
  }

  // Shows the app's root and lets the splash run out.
  void launch(bool passSplash = true) {
    app = std::make_unique<YumboraApp>();
    host->show(controllers->root(app->body()));
    // This moves the host's time on by two seconds; passing false leaves the test at the splash.
    if (passSplash) host->advance(std::chrono::milliseconds(2000));
  }
  // Runs the main queue until `done` holds, taking the work other threads post (the remote configuration's
  // answers); false when it did not hold within the time-out.
  bool waitUntil(const std::function<bool()>& done) {
    const bool held = platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
    // Settles the host whether or not the condition held, so the checks that follow look at
    // up-to-date views.
    host->settle();
    return held;
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  RootPopupViewModel& gates() { return *app->viewModel(); }

  int pathReports = 0;

private:
  platform::foundation::NotificationObservation reports;
  std::unique_ptr<NetworkManager> previousNetwork;
};

}  // namespace yumbora::testing
