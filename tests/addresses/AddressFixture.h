/*
 * Gives each test a complete app environment of its own: a folder, stored values, a keychain, a
 * network state and a running service, all set up before the test body and taken down in a fixed
 * order after it. A test may sign in and script the location device, then passes a screen to
 * show() and drives it through the host. Requests are answered asynchronously, so tests wait with
 * waitUntil() for a condition, or call settle() to drain work already queued. Several of the
 * objects behind this are shared by the process, so SetUp replaces or resets them, and TearDown
 * resets or puts back those that later tests could trip over.
 */
#pragma once

// The address area against a real stand-in service on loopback, with the app's stored values in a temporary
// SQLite file, a network path that is up, the device's location service as a test sets it, and the headless
// UI host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "addresses/LocationManager.h"
#include "app/Coordinator.h"
#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/SessionHooks.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationDevice.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "service/Service.h"
#include "tests/support/SeededServiceData.h"

namespace yumbora::address_testing {

using platform::foundation::Json;
using platform::location::AuthorizationStatus;
using platform::location::Location;
using platform::location::LocationDevice;

// Owns a temporary folder for the length of one test. The random number in the name keeps test
// processes that run side by side out of each other's files.
struct AddressFolder {
  AddressFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() / ("yumbora-address-test-" + std::to_string(random()));
    std::filesystem::create_directories(path);
  }
  ~AddressFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// A position in the demo town whose nearest postcode is YB1 2AB (Market Street).
inline const Location kMarketStreet{{53.8009, -1.5492}};
// Far from every postcode of the table.
inline const Location kOpenMoor{{54.5, -2.5}};

class AddressTest : public ::testing::Test {
protected:
  // The order matters. The main loop is bound first because waitUntil() runs it, the log capture
  // starts before any request so that answers() misses none, and the app is given the service's
  // address once the service has started.
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    log = std::make_unique<platform::foundation::LogCapture>();
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
    // The file lies in this test's own folder, so no stored value carries over from an earlier
    // test.
    platform::foundation::UserDefaults::setStandardPath(folder.path / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    paths = std::make_shared<platform::net::ScriptedPathSource>();
    // The replaced manager is kept so that TearDown can put it back.
    previousNetwork = NetworkManager::replaceShared(std::make_unique<NetworkManager>(paths));
    NetworkManager::shared().startMonitoring();
    paths->deliver(platform::net::PathStatus::satisfied);
    // Waits until the manager has taken in the delivered path state. If that fails, the ASSERT
    // ends SetUp, and GoogleTest skips the test body but still runs TearDown.
    ASSERT_TRUE(waitUntil([] { return NetworkManager::shared().isSatisfied(); }));
    standin::ServiceOptions options;
    options.dataDir = folder.path / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    // The seeded data is copied in before the service is constructed from these options.
    testing::SeededServiceData::copyInto(options);
    service = std::make_unique<standin::Service>(options);
    service->start();
    AppConstants::setServiceRoot(service->baseUrl());
    LocationDevice::shared().reset();
    LocationManager::resetShared();
    // A process-wide flag: if an earlier test had set it, the basket restore would not run in this
    // one.
    isServerCartFetched = false;
  }
  // The screens go first, then settle() runs the callbacks still queued while the service and the
  // network manager they may use exist. Stopping the service earlier would leave those callbacks
  // to run against a missing one. The log goes last, so it covers the whole teardown.
  void TearDown() override {
    host.reset();
    controllers.reset();
    settle();
    LocationManager::resetShared();
    LocationDevice::shared().reset();
    service.reset();
    AppConstants::setServiceRoot("");
    NetworkManager::replaceShared(std::move(previousNetwork));
    log.reset();
  }

  // How many answers to requests whose address contains `path` have come in.
  std::size_t answers(std::string_view path) const {
    // Counts from the start of the test, not from the last call. Callers therefore take the count
    // before an action and compare afterwards.
    std::size_t count = 0;
    for (const auto& line : log->lines())
      if (line.starts_with("Response: ") && line.find(path) != std::string::npos) ++count;
    return count;
  }

  // Runs the main queue until `done` holds, taking what other threads post; false on time-out.
  bool waitUntil(const std::function<bool()>& done) {
    // The result is fixed before the host settles, so redrawing cannot change it. Settling
    // afterwards makes the screen reflect the state just waited for, and lookups made next find
    // current nodes.
    const bool held = platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(15));
    if (host) host->settle();
    return held;
  }
  // Running the loop can queue work on the session's delegate queue, and that work can post back
  // to the loop. The empty sync waits for what was queued ahead of it, and the second run takes
  // what it posted. A request still on its way is not waited for.
  void settle() {
    auto& loop = platform::foundation::RunLoop::main();
    loop.runUntilIdle();
    platform::net::URLSession::shared().delegateQueue().sync([] {});
    loop.runUntilIdle();
    if (host) host->settle();
  }

  // Signs the demo diner in through the service's sign-in and keeps the session as the sign-in screen does.
  std::int64_t signIn() {
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(Json{{"username", "diner@yumbora.test"},
                                                {"password", "demo-diner-1"},
                                                {"device_name", "iOS"},
                                                {"device_id", ""},
                                                {"role_id", 5}},
                                           std::nullopt, {}, AppConstants::loginURL(), HTTPMethod::POST,
                                           BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> record, std::optional<Json>) {
                                             // The record is stored first, and `done` is then set
                                             // by a task on the main loop. That is the thread
                                             // polling in waitUntil(), whichever thread the
                                             // completion itself runs on.
                                             user = std::move(record);
                                             platform::foundation::RunLoop::main().post([&] { done = true; });
                                           });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(user);
    // Zero stands for a failed sign-in. This function returns a value, so it cannot use ASSERT and
    // reports through EXPECT instead.
    if (!user) return 0;
    StoredValues::setUserData(user);
    platform::foundation::UserDefaults::standard().set(StoredKey::customerId, user->id);
    platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, true);
    return user->id;
  }

  // The device gives permission when asked and has `location` as its fix.
  void deviceAt(const Location& location) {
    LocationDevice::shared().promptAnswer = AuthorizationStatus::authorizedWhenInUse;
    LocationDevice::shared().useFixedLocation(location);
  }
  // Counterpart of deviceAt(): the prompt is answered with a refusal, and there is no position
  // either.
  void deviceRefuses() {
    LocationDevice::shared().promptAnswer = AuthorizationStatus::denied;
    LocationDevice::shared().useNoFix();
  }

  // Must come before shows(), showsText() and typeInto(), which use the host unchecked. A second
  // call replaces the host and the window, while the coordinator stays the same for the whole
  // test.
  void show(platform::ui::AnyView screen) {
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
    host->show(controllers->root(screen.environmentObject(coordinator)));
    settle();
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  // Types into the field without clearing it first, so text already there is not removed.
  bool typeInto(const std::string& identifier, const std::string& text) {
    auto* field = host->findIdentifier(identifier);
    if (!field || !host->tap(field)) return false;
    return host->type(text);
  }

  // Null when nothing is stored, so a test should assert the pointer before reading through it.
  static std::shared_ptr<AddressModel> storedSelected() { return StoredValues::selectedAddress(); }
  static std::shared_ptr<AddressModel> storedCurrent() { return StoredValues::currentAddress(); }
  // Leaves the fields not set here at their defaults. The street name matches none of the streets
  // the tests look up, so a stored address that was overwritten is easy to tell.
  static void storeSelected(std::int64_t id, const std::string& zipcode) {
    auto address = std::make_shared<AddressModel>();
    address->id = id;
    address->zipcode = zipcode;
    address->address = "Chosen Street";
    StoredValues::setSelectedAddress(address);
  }

  // Declared first and so destroyed last, after the members that may still have files open in the
  // folder.
  AddressFolder folder;
  std::unique_ptr<platform::foundation::LogCapture> log;
  std::shared_ptr<platform::net::ScriptedPathSource> paths;
  std::unique_ptr<NetworkManager> previousNetwork;
  std::unique_ptr<standin::Service> service;
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
};

}  // namespace yumbora::address_testing
