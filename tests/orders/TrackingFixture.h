#pragma once

// The tracking screen on the headless host against the stand-in service on loopback: the app's transport
// pointed at it, the demo diner signed in, stored values in a temporary file, a network path that is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orders/OrderTrakingView.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

class TrackingTest : public ScreenTest {
protected:
  TrackingTest() : ScreenTest("yumbora-tracking") {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    signIn();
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
  void tapIdentifier(const std::string& identifier) {
    auto* node = host->findIdentifier(identifier);
    ASSERT_NE(node, nullptr) << identifier;
    host->tap(node);
    settle();
  }

  void scrollToTop() {
    for (int step = 0; step < 8; ++step) host->scroll(host->findType("ScrollView"), {0, -300});
    host->settle();
  }
};

}  // namespace yumbora::testing
