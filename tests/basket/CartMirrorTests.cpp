/*
 * Follows the copy of the basket that the engine keeps at the service. Basket changes lead to bulk
 * requests, the log shows when each was answered, and serviceBasket then fetches what the service
 * really holds. The device's basket leads: failures do not alter it, and later requests carry its
 * state at the time of sending. The fixture runs the main loop on a virtual clock so that the
 * retry delay can be passed without waiting.
 */
#include "BasketFixture.h"
#include "service/TestScript.h"

namespace yumbora::testing {
namespace cart_mirror_tests {

class CartMirrorTest : public BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    startService();
    signIn();
    platform::foundation::RunLoop::main().useVirtualClock();
  }
  // The main run loop is shared by the whole process, so its clock has to be put back or later
  // tests would run on virtual time.
  void TearDown() override {
    BasketTest::TearDown();
    platform::foundation::RunLoop::main().useSteadyClock();
  }

  // The lines the service keeps for the diner.
  std::vector<std::shared_ptr<UserCartModel>> serviceBasket() {
    std::optional<std::vector<std::shared_ptr<UserCartModel>>> lines;
    bool done = false;
    APIManager().requestBuilder<std::vector<std::shared_ptr<UserCartModel>>>(
        Json{{"customer_id", customerId}}, std::nullopt, {}, AppConstants::apiBase() + "cart", HTTPMethod::GET,
        BodyType::formURLEncoded, false, [&](std::string, auto record, auto) {
          // The result is handed to the main queue, where the test is waiting. The record is
          // captured by value because this block runs after the callback has returned.
          platform::foundation::DispatchQueue::main().async([&, record] {
            lines = record;
            done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    // An answer without a record is read as an empty basket.
    return lines.value_or(std::vector<std::shared_ptr<UserCartModel>>{});
  }

  // Counts answers by their log prefix; rfind with position 0 matches at the start of the line
  // alone. The number runs from the last log->clear(), so tests that expect an exact count clear
  // the log first.
  std::size_t countBulk() const {
    std::size_t n = 0;
    for (const auto& line : log->lines())
      if (line.rfind("Status Code: ", 0) == 0) ++n;
    return n;
  }

  void script(const std::string& endpoint, standin::ScriptedAnswer answer) {
    service->testScript().set(endpoint, std::move(answer));
  }
};

TEST_F(CartMirrorTest, AFailedOrDroppedMirrorKeepsTheBasketAndSendsTheLatestLater) {
  // Runs once with an answer of 500 and once with the connection dropped; both must lead to the
  // same retry.
  for (bool drop : {false, true}) {
    standin::ScriptedAnswer failure;
    failure.status = 500;
    failure.body = R"({"message":"down"})";
    failure.dropConnection = drop;
    failure.times = 1;
    script("cart/cart-bulk/", failure);
    log->clear();
    auto& cart = makeEngine();
    // The first pass leaves a line at the service, so the second needs this to start from an empty
    // one. Waiting for its answer keeps it apart from the request for the added item.
    cart.clearCart();
    ASSERT_TRUE(runUntil([&] { return countBulk() == 1; }));
    auto menu = item(6, 15);
    cart.addToCart(menu, restaurantRecord(1), false);
    ASSERT_TRUE(runUntil([&] { return countBulk() == 2; })) << logText();
    EXPECT_EQ(cart.arrCartItem.size(), 1u) << "the basket on the device stands";
    EXPECT_EQ(StoredValues::previousCart()->size(), 1u);
    EXPECT_TRUE(serviceBasket().empty());
    cart.arrCartItem[0]->itemQuauntity = 4;  // changed without a mirror of its own: the retry takes it
    // Moves the virtual clock forward by the retry delay, which makes the retry due.
    platform::foundation::RunLoop::main().runFor(CartManager::kMirrorRetryDelay);
    ASSERT_TRUE(runUntil([&] { return countBulk() == 3; })) << logText();
    auto kept = serviceBasket();
    ASSERT_EQ(kept.size(), 1u) << (drop ? "dropped" : "refused");
    // Quantity 4 was set after the failure, so the retry was built from the current basket and did
    // not repeat the old request.
    EXPECT_EQ(kept[0]->itemQuauntity, 4);
  }
}

TEST_F(CartMirrorTest, OneMirrorAtATimeAndTheLatestBasketWins) {
  standin::ScriptedAnswer slow;
  slow.body = "[]";
  // The delay holds the first request open while all four items are added. Their changes must
  // collapse into one more request, not three.
  slow.delay = std::chrono::milliseconds(300);
  slow.times = 1;
  script("cart/cart-bulk/", slow);
  log->clear();
  auto& cart = makeEngine();
  for (std::int64_t id : {1, 2, 3, 6}) {
    auto menu = item(id, 5);
    cart.addToCart(menu, restaurantRecord(1), false);
  }
  ASSERT_TRUE(runUntil([&] { return countBulk() == 2; })) << logText();
  // Gives a surplus third request time to appear before the count is checked again.
  settle();
  EXPECT_EQ(countBulk(), 2u) << "the first request, then the basket as it was when it answered";
  EXPECT_EQ(serviceBasket().size(), 4u);

  cart.clearCart();
  ASSERT_TRUE(runUntil([&] { return countBulk() == 3; }));
  EXPECT_TRUE(serviceBasket().empty());
}

TEST_F(CartMirrorTest, PlacingAnOrderEmptiesTheServiceBasket) {
  auto& cart = makeEngine();
  auto menu = item(6, 15);
  cart.addToCart(menu, restaurantRecord(1), false);
  // At least one, not exactly one, because the log was not cleared in this test.
  ASSERT_TRUE(runUntil([&] { return countBulk() >= 1; }));
  settle();
  ASSERT_EQ(serviceBasket().size(), 1u);
  std::optional<std::optional<std::string>> reloaded;
  // The restaurant record made by the test is refreshed from the service before anything is
  // ordered from it.
  cart.fetchRestaurantDetails([&](std::optional<std::string> message) { reloaded = message; });
  ASSERT_TRUE(runUntil([&] { return reloaded.has_value(); }));
  settle();
  cart.isDeliverySelected = false;
  int checks = 0;
  cart.cartAlertAction = [&](std::optional<std::string>) { ++checks; };
  cart.recalculateCart();
  ASSERT_TRUE(runUntil([&] { return checks >= 1; }));
  settle();
  cart.selectedPaymentMethod = "COD";
  std::optional<std::string> placed;
  cart.placeOrder([&](const CartManager::OrderOutcome& outcome) { placed = outcome.message; });
  ASSERT_TRUE(runUntil([&] { return placed.has_value(); }));
  // An empty message means the order was accepted. The test never clears the basket itself, so the
  // empty service basket that follows is the work of placeOrder.
  EXPECT_EQ(*placed, "");
  EXPECT_TRUE(serviceBasket().empty());
}

}  // namespace cart_mirror_tests
}  // namespace yumbora::testing
