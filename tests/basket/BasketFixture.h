#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cart/CartManager.h"
#include "models/MenuRecords.h"
#include "models/RestaurantRecords.h"
#include "network/StoredValues.h"
#include "platform/foundation/DateRegion.h"
#include "platform/foundation/Log.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

using platform::foundation::Json;

// A fresh device for every test (see StandInTest; a test starts the service itself when it needs it), the
// London region and the console captured.
class BasketTest : public StandInTest {
protected:
  BasketTest() : StandInTest("yumbora-basket-test", std::chrono::seconds(20)) {}
  bool startsServiceAtSetUp() const override { return false; }

  void SetUp() override {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    platform::foundation::DeviceRegion::overrideLocale("en_GB");
    platform::foundation::DeviceRegion::overrideTimeZone("Europe/London");
    log = std::make_unique<platform::foundation::LogCapture>();
    customTipAmount.reset();
  }

  void TearDown() override {
    engine.reset();
    settle();
    if (service) service->stop();
    StandInTest::TearDown();
    platform::foundation::DeviceRegion::overrideLocale(std::nullopt);
    platform::foundation::DeviceRegion::overrideTimeZone(std::nullopt);
    log.reset();
  }

  CartManager& makeEngine() {
    engine = CartManager::makeForTesting();
    return *engine;
  }

  // Signs the demo diner in through the app's transport and keeps what the app keeps.
  void signIn() {
    auto user = sendSignIn(Json{{"username", "diner@yumbora.test"},
                                {"password", "demo-diner-1"},
                                {"device_name", "iOS"},
                                {"device_id", ""},
                                {"role_id", 5}});
    ASSERT_TRUE(user);
    storeSignedIn(*user);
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

  std::unique_ptr<platform::foundation::LogCapture> log;
  std::unique_ptr<CartManager> engine;
  std::int64_t customerId = 0;
};

}  // namespace yumbora::testing
