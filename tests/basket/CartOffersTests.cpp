/*
 * Tests how vouchers and offers become a discount. The first test hands self-made vouchers to
 * checkVoucherOffer and compares the refusal message, or the discount and its text, with a table.
 * The second uses the codes and offers that the service itself has. Both work asynchronously: a
 * completion or alert sets an optional or a flag, and runUntil turns the loop until it is set.
 */
#include "BasketFixture.h"

namespace yumbora::testing {
namespace cart_offers_tests {

class CartOffersTest : public BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    startService();
  }

  // Removing the stored basket first keeps the subtotal equal to the price of the single line
  // added here.
  CartManager& basketOf(double subTotal, bool delivery) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.remove(StoredKey::previousCart);
    defaults.remove(StoredKey::cartRestaurant);
    auto& cart = makeEngine();
    auto menu = item(6, subTotal);
    cart.addToCart(menu, restaurantRecord(1), false);
    cart.isDeliverySelected = delivery;
    return cart;
  }

  // Delivery and pickup are switches, 1 for allowed and 0 for refused. An empty day means no
  // weekday limit; otherwise it is a comma-separated list of weekday names. The meaning of value
  // depends on the mode: pounds for "price", a percentage for "percentage".
  static VoucherModel voucher(std::int64_t delivery, std::int64_t pickup, std::string day, double minimum, double value,
                              std::string mode) {
    VoucherModel v;
    v.voucherCode = "TEST";
    v.deliveryType = delivery;
    v.pickupType = pickup;
    v.day = std::move(day);
    v.minimumValue = minimum;
    v.offerValue = value;
    v.offerMode = std::move(mode);
    return v;
  }

  // Runs the check as the voucher lookup does; the message when it is refused (after the offer check).
  std::optional<std::string> check(CartManager& cart, const VoucherModel& v) {
    // The outer optional tells whether the completion has run; an empty inner one means the
    // voucher was accepted.
    std::optional<std::optional<std::string>> outcome;
    cart.checkVoucherOffer(true, v, [&](std::optional<std::string> message) { outcome = message; });
    EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
    // The fallback text keeps a check that never answered from looking like an accepted voucher.
    return outcome.value_or(std::string("(no answer)"));
  }
};

TEST_F(CartOffersTest, TheVoucherRulesInTheirOrder) {
  // 17 December 2026 is a Thursday.
  platform::foundation::ScopedNow now(platform::foundation::Date(1797501600));  // 10:00 in London
  // An empty message marks a voucher that is accepted. The minimum is inclusive: 14.99 is refused
  // and 15 passes. In the second case both the order type and the minimum fail, and the order type
  // is the one reported. Modes are matched in any letter case, and 10 percent of 25 gives 2.50.
  // Free delivery without an address is accepted but has no charge to take off, so its discount is
  // 0.
  struct Case {
    const char* name;
    double subTotal;
    bool delivery;
    VoucherModel v;
    std::optional<std::string> message;
    double discount;
    const char* text;
  } cases[] = {
      {"collection with a delivery voucher", 20, false, voucher(1, 0, "", 0, 5, "price"),
       "This voucher code is not valid for pickup orders.", 0, ""},
      {"only the first failing rule speaks", 5, true, voucher(0, 1, "", 15, 5, "price"),
       "This voucher code is not valid for delivery orders.", 0, ""},
      {"another weekday", 20, true, voucher(1, 1, "monday,friday", 0, 5, "price"),
       "Voucher not applicable for selected date.", 0, ""},
      {"on its weekday", 20, true, voucher(1, 1, "monday,thursday", 0, 5, "price"), std::nullopt, 5, "Voucher"},
      {"below the minimum", 14.99, true, voucher(1, 1, "", 15, 5, "price"),
       "This Voucher Code is applicable on \u00A315.00 Minimum order.", 0, ""},
      {"at the minimum", 15, true, voucher(1, 1, "", 15, 5, "price"), std::nullopt, 5, "Voucher"},
      {"a price voucher above the order", 4, true, voucher(1, 1, "", 0, 5, "price"),
       "Your order total is below the minimum amount required to use this voucher. Please increase your order total "
       "or use a different voucher code.",
       0, ""},
      {"free delivery for collection", 20, false, voucher(1, 1, "", 0, 0, "Free_Delivery"),
       "This voucher code is only applicable for delivery orders.", 0, ""},
      {"a percentage in capitals", 25, true, voucher(1, 1, "", 0, 10, "PERCENTAGE"), std::nullopt, 2.5,
       "Voucher (10.0%)"},
      {"free delivery without an address", 20, true, voucher(1, 1, "", 0, 0, "free_delivery"), std::nullopt, 0,
       "Voucher(Free Delivery)"},
  };
  for (const auto& c : cases) {
    auto& cart = basketOf(c.subTotal, c.delivery);
    // Comes from the fixed time above, so the weekday rule sees a Thursday whenever the tests run.
    cart.deliveryDate = platform::foundation::Date::now();
    // No case expects 9, so finding it afterwards would mean that the old discount was kept.
    cart.offerDiscount = 9;  // an earlier check's discount
    auto message = check(cart, c.v);
    EXPECT_EQ(message, c.message) << c.name;
    // The voucher stays selected exactly when there is no message; a refused one must not remain
    // on the basket.
    EXPECT_EQ(cart.selectedVoucher.has_value(), !c.message) << c.name;
    if (!c.message) {
      EXPECT_NEAR(cart.offerDiscount, c.discount, 1e-9) << c.name;
      EXPECT_EQ(cart.offerText, c.text) << c.name;
    } else {
      // For a refused voucher the test requires just that the old 9 is gone. The discount in the
      // table is not compared here.
      EXPECT_NE(cart.offerDiscount, 9) << c.name << ": a refused voucher's check starts afresh";
    }
  }
}

TEST_F(CartOffersTest, TheServicesOffersAndVouchers) {
  auto& cart = basketOf(40, true);
  std::optional<std::optional<std::string>> found;
  cart.findVoucher("NO-SUCH-CODE", [&](std::optional<std::string> message) { found = message; });
  ASSERT_TRUE(runUntil([&] { return found.has_value(); }));
  EXPECT_EQ(*found, "Invalid voucher!!");
  EXPECT_FALSE(cart.selectedVoucher);

  // Without the reset the next wait would end at once on the first lookup's answer.
  found.reset();
  cart.findVoucher("TENOFF-01", [&](std::optional<std::string> message) { found = message; });
  ASSERT_TRUE(runUntil([&] { return found.has_value(); }));
  EXPECT_EQ(*found, std::nullopt);
  // The voucher takes 4.00 off the basket of 40.
  EXPECT_NEAR(cart.offerDiscount, 4.0, 1e-9);

  bool listed = false;
  cart.fetchOfferList([&] { listed = true; });
  ASSERT_TRUE(runUntil([&] { return listed; }));
  // A lower bound, so the service may list further vouchers without breaking the test.
  EXPECT_GE(cart.arrVoucherList.size(), 3u);

  // Without a voucher the service's best offer applies: 10 off a basket of 50 or more (four lasagne).
  auto& big = basketOf(15, true);
  // Three increases on the first line make four units: 4 × 15 = 60, which is above the 50 the
  // offer asks for.
  for (int more = 0; more < 3; ++more) big.increaseQuantity(0);
  signIn();
  // Starts with a text so that the empty value checked later must have come from the action.
  std::optional<std::string> alert = "(none)";
  int checks = 0;
  big.cartAlertAction = [&](std::optional<std::string> message) {
    alert = message;
    ++checks;
  };
  big.recalculateCart();
  ASSERT_TRUE(runUntil([&] { return checks == 1; }));
  EXPECT_EQ(alert, std::nullopt);
  ASSERT_TRUE(big.AppliedOffer);
  EXPECT_NEAR(big.offerDiscount, 10, 1e-9);
  EXPECT_EQ(big.offerText, "Offer");
  // 60 points match the subtotal of 60, not the 50 left after the discount.
  EXPECT_EQ(big.earnPointsText(), "You will earn 60 points");
}

}  // namespace cart_offers_tests
}  // namespace yumbora::testing
