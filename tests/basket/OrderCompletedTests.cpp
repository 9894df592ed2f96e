/*
 * Checks how the order-completed page works with the coordinator's navigation path. The first test
 * renders the confirmation screen in a test host, taps its buttons and reads what they leave in
 * the path, then feeds hand-built paths to returnToTabShell. The second calls showOrderCompleted
 * directly and looks at the pushed page, the stored flag and the basket. Both go through the one
 * coordinator the fixture holds.
 */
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
  // GoogleTest builds a new fixture for each test, so the path starts out empty here; the size
  // checks of 1 rely on that.
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
};

TEST_F(OrderCompleted, TrackOrderPushesOnTopOfTheCompletedPageAndHomeReturnsToTheTabShell) {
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
  // as<> gives a null pointer when the page carries another payload, so this also proves the
  // payload type before its fields are read.
  const auto* track = coordinator->path.get().back().as<page::OrderTrack>();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::orderTrackVview);
  EXPECT_EQ(track->orderId, 42);
  EXPECT_EQ(track->restaurantData.id, 3);
  EXPECT_TRUE(track->isOrderView);
  EXPECT_TRUE(host.tapText("Home"));
  host.settle();
  EXPECT_TRUE(coordinator->path.get().empty()) << "the root's tab shell, no second one";

  struct Case {
    const char* name;
    std::vector<PageCase> path;
    // Pages left after the return. With MainView at indexes 0 and 2 the expected size is 1, so the
    // path is cut behind the first shell, not the last; without a MainView it empties.
    std::size_t kept;
  } cases[] = {
      {"over the root's shell", {PageCase::basketCheckoutView, PageCase::checkoutView}, 0},
      {"over a pushed shell", {PageCase::intro, PageCase::MainView, PageCase::checkoutView}, 2},
      {"over two shells", {PageCase::MainView, PageCase::basketview, PageCase::MainView}, 1},
  };
  for (const auto& c : cases) {
    std::vector<Page> pages;
    for (PageCase kind : c.path) pages.push_back(Page::plain(kind));
    // Assigning replaces the whole path, so no case sees what the one before it left.
    coordinator->path = pages;
    coordinator->returnToTabShell();
    EXPECT_EQ(coordinator->path.get().size(), c.kept) << c.name;
  }
}

TEST_F(OrderCompleted, ThePlacedOrderShowsTheCompletedPageAndEmptiesTheBasketOnTheDeviceOnly) {
  auto& engine = CartManager::shared();
  OrderModel order;
  order.id = 77;
  showOrderCompleted(coordinator, order);
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::orderComfiramationView);
  EXPECT_EQ(coordinator->path.get().back().as<page::OrderTrack>()->orderId, 77);
  EXPECT_EQ(platform::foundation::UserDefaults::standard().boolean(StoredKey::isLastOrderShowUp), true);
  EXPECT_TRUE(engine.arrCartItem.empty());
}

}  // namespace order_completed_tests
}  // namespace yumbora
