#include <gtest/gtest.h>

#include <memory>

#include "BasketFixture.h"
#include "app/Coordinator.h"
#include "basket/BasketBridges.h"
#include "basket/OrderConfirmationView.h"
#include "platform/ui/host/TestHost.h"

namespace yumbora {
namespace order_completed_tests {

using platform::ui::AnyView;
using platform::ui::TestHost;

class OrderCompleted : public testing::BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    platform::foundation::RunLoop::main().useVirtualClock();
  }
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
};

TEST_F(OrderCompleted, TrackOrderAndHomePushOnTopOfTheCompletedPage) {
  OrderConfirmationView screen;
  screen.orderID = platform::ui::State<std::int64_t>(42);
  RestaurantDetailModel restaurant;
  restaurant.id = 3;
  screen.resturantData = platform::ui::State<RestaurantDetailModel>(restaurant);
  TestHost host(AnyView(screen).environmentObject(coordinator));
  host.settle();
  EXPECT_NE(host.findText("Order Completed"), nullptr);
  EXPECT_NE(host.findText("Please wait for the restaurant to accept your order"), nullptr);
  EXPECT_TRUE(host.tapText("Track Order"));
  host.settle();
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  const auto* track = coordinator->path.get().back().as<page::OrderTrack>();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::orderTrackVview);
  EXPECT_EQ(track->orderId, 42);
  EXPECT_EQ(track->restaurantData.id, 3);
  EXPECT_TRUE(track->isOrderView);
  EXPECT_TRUE(host.tapText("Home"));
  host.settle();
  ASSERT_EQ(coordinator->path.get().size(), 2u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::MainView);
}

TEST_F(OrderCompleted, APlacedOrderShowsTheCompletedPageThenEmptiesTheBasketOnTheDeviceOnly) {
  auto& engine = CartManager::shared();
  OrderModel order;
  order.id = 77;
  engine.orderData = order;
  showOrderCompleted(coordinator);
  EXPECT_TRUE(coordinator->path.get().empty()) << "a tenth of a second later";
  platform::foundation::RunLoop::main().runFor(std::chrono::milliseconds(100));
  settle();
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::orderComfiramationView);
  EXPECT_EQ(coordinator->path.get().back().as<page::OrderTrack>()->orderId, 77);
  EXPECT_EQ(platform::foundation::UserDefaults::standard().boolean(StoredKey::isLastOrderShowUp), true);
  platform::foundation::RunLoop::main().runFor(std::chrono::milliseconds(100));
  settle();
  EXPECT_TRUE(engine.arrCartItem.empty());

  engine.orderData.reset();
  showOrderCompleted(coordinator);
  platform::foundation::RunLoop::main().runFor(std::chrono::milliseconds(300));
  settle();
  EXPECT_EQ(coordinator->path.get().size(), 1u) << "no order, no page";
}

}  // namespace order_completed_tests
}  // namespace yumbora
