#pragma once

// The tracking screen on the headless host against the stand-in service on loopback: the app's transport
// pointed at it, the demo diner signed in, stored values in a temporary file, a network path that is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Coordinator.h"
#include "orders/OrderTrakingView.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/HostQueries.h"
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

class TrackingTest : public StandInTest {
protected:
  TrackingTest() : StandInTest("yumbora-tracking") {}

  void SetUp() override {
    StandInTest::SetUp();
    signIn();
    platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
    host = std::make_unique<platform::ui::TestHost>();
    controllers = std::make_unique<platform::ui::ControllerWindow>();
  }
  void TearDown() override {
    host.reset();
    controllers.reset();
    platform::ui::AssetCatalog::install(nullptr);
    platform::ui::ImageProvider::install(nullptr);
    StandInTest::TearDown();
  }

  void settle() {
    StandInTest::settle();
    if (host) host->settle();
  }

  // The order's detail as the service answers it, for as long as the test runs.
  void answerOrder(std::int64_t id, const platform::foundation::Json& order) {
    service->testScript().set("orders/" + std::to_string(id), {.status = 200, .body = order.dump()});
  }

  // Each order's screen is a new screen, with state of its own.
  void show(OrderTrakingView screen, std::int64_t orderId) {
    host->show(controllers->root(platform::ui::AnyView(screen).id(orderId).environmentObject(coordinator)));
  }
  // Opens the tracking screen for an order and waits until its answer is on screen.
  void open(std::int64_t orderId, RestaurantDetailModel restaurant = {}, bool isFromOrder = false) {
    show(OrderTrakingView(std::move(restaurant), orderId, 4, 0, isFromOrder), orderId);
    settle();
    ASSERT_TRUE(waitUntilLoaded());
  }
  bool waitUntilLoaded() {
    return waitOnHost(
        *host, [&] { return host->findIdentifier("OrderTrakingView") && !host->findIdentifier("tracking.loading"); },
        std::chrono::seconds(10));
  }
  bool waitFor(const std::string& identifier) {
    return waitOnHost(
        *host, [&] { return host->findIdentifier(identifier) != nullptr; }, std::chrono::seconds(10));
  }
  bool shows(const std::string& identifier) const { return host->findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host->findText(text) != nullptr; }
  std::size_t countWithPrefix(const std::string& prefix) const { return countIdentifiersWithPrefix(*host, prefix); }
  void tapIdentifier(const std::string& identifier) {
    auto* node = host->findIdentifier(identifier);
    ASSERT_NE(node, nullptr) << identifier;
    host->tap(node);
    settle();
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
  void scrollToTop() {
    for (int step = 0; step < 8; ++step) host->scroll(host->findType("ScrollView"), {0, -300});
    host->settle();
  }

  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
  std::unique_ptr<platform::ui::ControllerWindow> controllers;
};

}  // namespace yumbora::testing
