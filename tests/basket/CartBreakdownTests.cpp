/*
 * Builds one-line baskets in a fresh engine, sets the restaurant, tip, address and offer on it by
 * hand, calls buildPriceBreakdown, and then reads back the totals, the named price rows and the
 * texts derived from them. The breakdown is the step that turns those inputs into totals, so
 * inputs have to be in place before it runs. The last two tests skip it and read the row and label
 * texts straight from the engine. Site settings and the custom tip live outside the engine, so a
 * test has to set them itself.
 */
#include "BasketFixture.h"
#include "platform/foundation/Format.h"

namespace yumbora::testing {
namespace cart_breakdown_tests {

class CartBreakdownTest : public BasketTest {
protected:
  // The stored basket and restaurant are removed before the engine is made because a new engine
  // restores whatever it finds stored. Without that, a table case would start with the lines of
  // the case before it and the subtotal would be wrong.
  CartManager& basketOf(double subTotal) {
    platform::foundation::UserDefaults::standard().remove(StoredKey::previousCart);
    platform::foundation::UserDefaults::standard().remove(StoredKey::cartRestaurant);
    auto& cart = makeEngine();
    auto menu = item(1, subTotal);
    cart.addToCart(menu, restaurantRecord(1), false);
    return cart;
  }
  // Rows are compared by name and in order, so a row that should be missing or has moved fails the
  // test as much as a wrong amount does.
  static std::vector<std::string> rowNames(const CartManager& cart) {
    std::vector<std::string> names;
    for (const auto& row : cart.arrPrices) names.push_back(row.name);
    return names;
  }
};

// Worked through: 20 of items, 5% tax = 1, 10% service fee = 2, delivery 3.50, tip 2 and packaging
// 0.10 make 28.60; the offer of 4 leaves 24.60, and the charity's 0.50 comes on top as 25.10.
TEST_F(CartBreakdownTest, TheWorkedExample) {
  SiteSettingsModel settings;
  settings.charityAmount = 0.5;
  settings.charityMessage = "Food bank";
  StoredValues::setSiteSettings(settings);
  auto& cart = basketOf(20);
  // This is a copy of the restaurant; changes to it reach the engine when it is handed back with
  // set, so that has to happen before the breakdown.
  auto r = cart.restaurant.get();
  r.restaurantTax = 5;
  r.serviceChargeDelivery = 1;
  // Type 0 reads serviceCharge as a percentage of the subtotal: 10 gives 2.00 on 20. Type 1, used
  // in the tables below, reads it as a fixed amount.
  r.serviceChargeType = 0;
  r.serviceCharge = 10;
  auto surcharge = std::make_shared<SurchargeModel>();
  surcharge->surchargeName = "Packaging";
  surcharge->surchargeAmount = 0.10;
  r.surcharges = {surcharge};
  cart.restaurant.set(r);
  cart.tipAmount = TipAmount::Amount2;
  cart.address = std::make_shared<AddressModel>();
  cart.address->deliveryCharge = 3.5;
  cart.offerDiscount = 4;
  cart.isCharityApplied = true;
  int reloads = 0, checkouts = 0;
  // Both actions are counted because one breakdown must notify each listener exactly once.
  cart.cartReloadAction = [&] { ++reloads; };
  cart.checkoutAction = [&] { ++checkouts; };
  cart.buildPriceBreakdown();
  EXPECT_NEAR(cart.restaurantTax, 1.0, 1e-9);
  EXPECT_NEAR(cart.serviceFee, 2.0, 1e-9);
  EXPECT_NEAR(cart.driverTip, 2.0, 1e-9);
  EXPECT_NEAR(cart.grandTotal, 24.60, 1e-9);
  EXPECT_NEAR(cart.grandTotalWithCharity, 25.10, 1e-9);
  EXPECT_EQ(rowNames(cart), (std::vector<std::string>{"Sub Total", "Service fee", "Delivery fee", "Driver Tip",
                                                      "Restaurant tax", "Packaging", "Offer", "Food bank"}));
  EXPECT_TRUE(cart.arrPrices[6].isDiscount);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(checkouts, 1);
  // The shown total is the one with charity, 25.10 and not 24.60.
  EXPECT_EQ(cart.grandTotalText(), "\u00A3 25.10");
  // Tax 1.00, service fee 2.00 and packaging 0.10 are folded into a single "fees" figure of 3.10,
  // while delivery, tip, discount and charity keep their own parts.
  EXPECT_EQ(
      cart.totalMakeUpText(false),
      "Items \u00A3 20.00 + fees \u00A3 3.10 + delivery \u00A3 3.50 + tip \u00A3 2.00 \u2212 discount \u00A3 4.00 + "
      "charity \u00A3 0.50");
}

// The line beside a total: what the basket's total adds to the menu's items, and what the checkout's adds to it.
TEST_F(CartBreakdownTest, TheLineUnderATotalSaysWhatItAddsToTheItems) {
  // An empty text means the total equals the items and there is nothing to explain. No address and
  // an address with a charge of 0 differ: the first can still promise a fee at checkout, the
  // second is known free delivery.
  struct Case {
    const char* name;
    bool delivery;
    double serviceCharge;
    std::optional<double> deliveryCharge;  // the checkout's chosen address
    // Passed to totalMakeUpText. It adds the "any delivery fee at checkout" ending, unless a
    // delivery charge is already known, as in the case with 2.50.
    bool feeToCome;
    const char* text;
  } cases[] = {
      {"items alone, for collection", false, 0, std::nullopt, false, ""},
      {"the basket for delivery", true, 0, std::nullopt, true, "Items \u00A3 10.00, any delivery fee at checkout"},
      {"the basket with a service fee", true, 1.5, std::nullopt, true,
       "Items \u00A3 10.00 + fees \u00A3 1.50, any delivery fee at checkout"},
      {"the basket for collection", false, 1.5, std::nullopt, false, "Items \u00A3 10.00 + fees \u00A3 1.50"},
      {"the checkout's delivery fee", true, 1.5, 2.5, false,
       "Items \u00A3 10.00 + fees \u00A3 1.50 + delivery \u00A3 2.50"},
      {"a known delivery fee comes no later", true, 0, 2.5, true, "Items \u00A3 10.00 + delivery \u00A3 2.50"},
      {"free delivery at checkout", true, 0, 0.0, false, ""},
  };
  for (const auto& c : cases) {
    auto& cart = basketOf(10);
    auto r = cart.restaurant.get();
    // Both switches are on, so the same fee applies whether the case is for delivery or
    // collection.
    r.serviceChargeDelivery = r.serviceChargePickup = 1;
    r.serviceChargeType = 1;
    r.serviceCharge = c.serviceCharge;
    cart.restaurant.set(r);
    cart.isDeliverySelected = c.delivery;
    cart.address.reset();
    if (c.deliveryCharge) {
      cart.address = std::make_shared<AddressModel>();
      cart.address->deliveryCharge = *c.deliveryCharge;
    }
    cart.buildPriceBreakdown();
    EXPECT_EQ(cart.totalMakeUpText(c.feeToCome), c.text) << c.name;
  }
}

TEST_F(CartBreakdownTest, FeesTipsAndDiscountsCase) {
  // Each case starts from 10 of items. Collection ignores the tip of 5 and the delivery charge of
  // 3, so 10 + 1.50 gives 11.50.
  struct Case {
    const char* name;
    bool delivery;
    // The fee is charged at 1; both 0 and 2 leave it out, so the switch must not be treated as
    // true for any value other than zero.
    std::int64_t serviceSwitch;
    std::int64_t serviceType;
    double serviceCharge;
    TipAmount tip;
    // Used with TipAmount::Other. Without an amount there is no tip row at all; with 3.25 the
    // total becomes 13.25.
    std::optional<double> customTip;
    double deliveryCharge;
    // An offer of 25 on a bill of 10 stops the total at 0 instead of reaching -15, yet the Offer
    // row is still listed.
    double offer;
    // Redeeming points with no reward data takes nothing off, so the total stays 10, but the
    // "Reward discount" row still appears.
    bool points;
    double grandTotal;
    std::vector<std::string> rows;
  } cases[] = {
      {"collection drops tip and delivery",
       false,
       1,
       1,
       1.5,
       TipAmount::Amount5,
       {},
       3,
       0,
       false,
       11.5,
       {"Sub Total", "Service fee"}},
      {"a switch of 2 is off", true, 2, 0, 10, TipAmount::None, {}, 0, 0, false, 10, {"Sub Total"}},
      {"a fixed fee whatever the subtotal",
       true,
       1,
       1,
       1.5,
       TipAmount::None,
       {},
       0,
       0,
       false,
       11.5,
       {"Sub Total", "Service fee"}},
      {"other tip without an amount", true, 0, 0, 0, TipAmount::Other, {}, 0, 0, false, 10, {"Sub Total"}},
      {"other tip with an amount",
       true,
       0,
       0,
       0,
       TipAmount::Other,
       3.25,
       0,
       0,
       false,
       13.25,
       {"Sub Total", "Driver Tip"}},
      {"points without reward data",
       true,
       0,
       0,
       0,
       TipAmount::None,
       {},
       0,
       0,
       true,
       10,
       {"Sub Total", "Reward discount"}},
      {"discounts beyond the bill leave nothing to pay",
       true,
       0,
       0,
       0,
       TipAmount::None,
       {},
       0,
       25,
       false,
       0,
       {"Sub Total", "Offer"}},
  };
  for (const auto& c : cases) {
    auto& cart = basketOf(10);
    auto r = cart.restaurant.get();
    r.serviceChargeDelivery = r.serviceChargePickup = c.serviceSwitch;
    r.serviceChargeType = c.serviceType;
    r.serviceCharge = c.serviceCharge;
    cart.restaurant.set(r);
    cart.isDeliverySelected = c.delivery;
    cart.tipAmount = c.tip;
    // This value is not a member of the engine, so a fresh engine does not reset it. It is
    // assigned in every case, even when empty, to keep one case's tip out of the next.
    customTipAmount = c.customTip;
    cart.address = std::make_shared<AddressModel>();
    cart.address->deliveryCharge = c.deliveryCharge;
    cart.offerDiscount = c.offer;
    cart.isPointsRedeemed = c.points;
    cart.buildPriceBreakdown();
    EXPECT_NEAR(cart.grandTotal, c.grandTotal, 1e-9) << c.name;
    EXPECT_EQ(rowNames(cart), c.rows) << c.name;
  }
}

// 2.675 has no exact binary form and is stored slightly below that value, so two decimals give
// 2.67. Rounding half up by hand would give 2.68 and disagree with the other money texts.
TEST_F(CartBreakdownTest, MoneyTextsRoundAsPrintfDoes) {
  EXPECT_EQ(platform::foundation::format("%@ %.2f", "\u00A3", 2.675), "\u00A3 2.67");
  auto& cart = basketOf(2.675);
  EXPECT_EQ(cart.cartRowContent(0, 0).price, "\u00A3 2.67");
  auto r = cart.restaurant.get();
  r.minimumOrder = 15;
  r.estimatetime = "30";
  r.pickupestimatetime = "";
  cart.restaurant.set(r);
  // The message writes the pound sign directly against the amount, while minimumOrderText puts a
  // space between them.
  EXPECT_EQ(*cart.minimumOrderMessage(), "Restaurant minimum order for delivery is \u00A315.00");
  EXPECT_EQ(cart.minimumOrderText(), "\u00A3 15.00");
  EXPECT_EQ(cart.estimatedTimeText(), "30 Min");
  // Collection has no minimum order message, and the time estimate switches to the pickup value.
  // That value is empty here, so just the unit is left, with its leading space.
  cart.isDeliverySelected = false;
  EXPECT_FALSE(cart.minimumOrderMessage());
  EXPECT_EQ(cart.estimatedTimeText(), " Min");
  // No reward data is set in this test, and both texts fall back to 0 instead of being empty.
  EXPECT_EQ(cart.earnPointsText(), "You will earn 0 points");
  EXPECT_EQ(cart.redeemPointsText(), "Redeem points (0% off)");
  EXPECT_EQ(cart.orderTimeText(), "Collection: ");
}

TEST_F(CartBreakdownTest, BasketTableRows) {
  auto& cart = basketOf(4);
  auto r = cart.restaurant.get();
  r.imageType = "YES";
  cart.restaurant.set(r);
  cart.arrCartItem[0]->imageURL = "http://127.0.0.1/dish.png";
  auto free = std::make_shared<UserCartModel>();
  free->itemName = "Garlic Bread";
  cart.arrOfferCart = {free};
  // Section 0 holds the basket's lines and section 1 the free lines of arrOfferCart.
  EXPECT_EQ(cart.numberOfRows(0), 1);
  EXPECT_EQ(cart.numberOfRows(1), 1);
  auto row = cart.cartRowContent(0, 0);
  EXPECT_EQ(row.imageURL.value_or(""), "http://127.0.0.1/dish.png");
  EXPECT_TRUE(row.singleQuantity);
  auto freeRow = cart.cartRowContent(1, 0);
  EXPECT_EQ(freeRow.price, "Free");
  EXPECT_EQ(freeRow.quantity, "1");
  // An empty voucher is enough: what counts is that one is selected, not what it contains.
  cart.selectedVoucher = VoucherModel{};
  EXPECT_EQ(cart.numberOfRows(1), 0) << "a voucher hides the free lines";
  OfferCheckModel offer;
  cart.AppliedOffer = offer;
  EXPECT_EQ(cart.numberOfRows(4), 0);
  SiteSettingsModel settings;
  settings.charityAmount = 1;
  StoredValues::setSiteSettings(settings);
  // The settings are stored after the engine was made and still show, so the charity amount is
  // read when the text is asked for.
  EXPECT_EQ(cart.charityText(), " (\u00A3 1.00)");
}

}  // namespace cart_breakdown_tests
}  // namespace yumbora::testing
