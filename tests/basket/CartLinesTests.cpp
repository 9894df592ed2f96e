/*
 * Covers the basket's own lines: adding, changing and removing them, the counts and totals that
 * follow, and the copy kept in UserDefaults. Changes are made through the engine and then compared
 * with both its fields and the stored values, and a second engine is made to show that the basket
 * survives a restart. Lines and restaurant are stored together and dropped together.
 */
#include "BasketFixture.h"

namespace yumbora::testing {
namespace cart_lines_tests {

class CartLinesTest : public BasketTest {};

// All lines carry the same item id, so the test shows when they merge and which one an operation
// picks. The two plain adds become one line of 2 at 8.00, and each line with add-ons costs 4 + 1 =
// 5.
TEST_F(CartLinesTest, LineOperationsKeepCountsTotalsAndTheStoredBasket) {
  auto& cart = makeEngine();
  auto r = restaurantRecord(1);
  auto plain = item(1, 4.0);
  auto withAddOns = item(1, 4.0, 1.0, "Regular,Extra cheese");
  ASSERT_TRUE(cart.addToCart(plain, r, false));
  ASSERT_TRUE(cart.addToCart(plain, r, false));
  ASSERT_TRUE(cart.addToCart(withAddOns, r, false));  // other add-ons: a line of its own
  ASSERT_TRUE(cart.addToCart(withAddOns, r, true));   // the add-ons sheet: always a new line
  ASSERT_EQ(cart.arrCartItem.size(), 3u);
  EXPECT_EQ(cart.arrCartItem[0]->itemQuauntity, 2);
  EXPECT_DOUBLE_EQ(cart.arrCartItem[0]->totalPrice, 8.0);
  EXPECT_EQ(cart.totalCartCount.get(), 4);
  EXPECT_DOUBLE_EQ(cart.subTotal, 8.0 + 5.0 + 5.0);

  // This call takes a position in the list, as decreaseQuantity does, whereas updateCartItem finds
  // its line by item.
  cart.increaseQuantity(1);
  EXPECT_DOUBLE_EQ(cart.arrCartItem[1]->totalPrice, 10.0);
  auto edited = withAddOns;
  edited.quantity = 3;
  cart.updateCartItem(edited);  // the first line of item 1
  // The new quantity is multiplied by the line's own prices: 3 × 4 = 12. The add-on price carried
  // by the edited item is not taken over.
  EXPECT_DOUBLE_EQ(cart.arrCartItem[0]->totalPrice, 12.0);
  cart.arrCartItem[0]->addOnPrice = 1.0;
  cart.updateCartItem(edited);
  // Once the line itself has an add-on price of 1, the same call gives 3 × (4 + 1) = 15.
  EXPECT_DOUBLE_EQ(cart.arrCartItem[0]->totalPrice, 15.0) << "the add-on price counts";
  // Going down to 0 keeps the line in the list. The count is then 3 + 2 + 0 = 5 units over three
  // lines.
  cart.decreaseQuantity(2);
  EXPECT_EQ(cart.arrCartItem[2]->itemQuauntity, 0);
  EXPECT_EQ(cart.totalCartCount.get(), 5);

  auto stored = StoredValues::previousCart();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 3u);
  EXPECT_EQ((*stored)[0]->itemQuauntity, 3);
  EXPECT_EQ(StoredValues::cartRestaurant()->id, 1);

  // A fresh engine (the next start) finds the same basket.
  auto& restarted = makeEngine();
  // The line with no units is stored and restored too, so three lines come back.
  EXPECT_EQ(restarted.arrCartItem.size(), 3u);
  EXPECT_EQ(restarted.totalCartCount.get(), 5);
  EXPECT_EQ(restarted.restaurant.get().id, 1);
  EXPECT_TRUE(log->contains("init manager"));

  restarted.removeCartItemById(1);  // the later line of the two
  ASSERT_EQ(restarted.arrCartItem.size(), 2u);
  EXPECT_EQ(StoredValues::previousCart()->size(), 2u) << "the removal is stored";
  int reloads = 0;
  restarted.removeCartItem(0);
  // The action is attached after the first removal, so the one reload counted belongs to the
  // removal that empties the basket.
  restarted.cartReloadAction = [&] { ++reloads; };
  restarted.removeCartItem(0);
  EXPECT_EQ(reloads, 1);
  // Emptying the basket removes both stored keys instead of storing an empty list.
  EXPECT_FALSE(StoredValues::previousCart());
  EXPECT_FALSE(StoredValues::cartRestaurant());
  EXPECT_EQ(restarted.totalCartCount.get(), 0);
  EXPECT_DOUBLE_EQ(restarted.subTotal, 0) << "an empty basket has zero totals";
  EXPECT_DOUBLE_EQ(restarted.grandTotal, 0);
}

TEST_F(CartLinesTest, AnItemOfAnotherRestaurantNeverJoinsTheBasket) {
  auto& cart = makeEngine();
  auto first = item(1, 3.0);
  auto other = item(40, 9.0);
  ASSERT_TRUE(cart.addToCart(first, restaurantRecord(1), false));
  // A refused add returns false and leaves the lines, the restaurant and the stored restaurant as
  // they were. The basket has to be cleared before another restaurant's item is accepted.
  EXPECT_FALSE(cart.addToCart(other, restaurantRecord(2), false));
  EXPECT_EQ(cart.arrCartItem.size(), 1u);
  EXPECT_EQ(cart.restaurant.get().id, 1);
  EXPECT_EQ(StoredValues::cartRestaurant()->id, 1);
  cart.clearCart();
  EXPECT_EQ(cart.totalCartCount.get(), 0);
  EXPECT_DOUBLE_EQ(cart.subTotal, 0);
  EXPECT_TRUE(cart.addToCart(other, restaurantRecord(2), false));
  EXPECT_EQ(cart.restaurant.get().id, 2);
}

TEST_F(CartLinesTest, EmptinessForARestaurantAndFreeProducts) {
  auto& cart = makeEngine();
  EXPECT_TRUE(cart.isCartEmptyForRestaurant(1));
  auto one = item(1, 3.0);
  cart.addToCart(one, restaurantRecord(1), false);
  EXPECT_FALSE(cart.isCartEmptyForRestaurant(1));
  EXPECT_TRUE(cart.isCartEmptyForRestaurant(2));
  cart.decreaseQuantity(0);
  EXPECT_TRUE(cart.isCartEmptyForRestaurant(1)) << "a line of no units";

  std::vector<std::shared_ptr<UserCartModel>> products;
  // A free product with a quantity of 0 is left out, so 0, 2, 1 gives two lines in their original
  // order.
  for (int quantity : {0, 2, 1}) {
    auto line = std::make_shared<UserCartModel>();
    line->offerQty = quantity;
    products.push_back(line);
  }
  int reloads = 0;
  cart.cartReloadAction = [&] { ++reloads; };
  cart.applyFreeProducts(products);
  ASSERT_EQ(cart.arrOfferCart.size(), 2u);
  EXPECT_EQ(cart.arrOfferCart[0], products[1]) << "the objects themselves";
  EXPECT_EQ(reloads, 1);
}

// Each case breaks one half and leaves the other readable, which shows that a single bad half is
// enough to drop both.
TEST_F(CartLinesTest, AStoredBasketThatNoLongerDecodesIsDroppedWithALogLine) {
  struct Case {
    Json restaurant;
    Json lines;
  } cases[] = {
      {Json("not a restaurant"), Json::array({Json{{"menu_id", 1}}})},
      {Json{{"id", 1}}, Json("not lines")},
      {Json{{"id", 1}}, Json::array({1, 2})},
  };
  for (const auto& c : cases) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::cartRestaurant, c.restaurant);
    defaults.set(StoredKey::previousCart, c.lines);
    // Cleared for each case, or the log line of the previous case would satisfy the check.
    log->clear();
    auto& cart = makeEngine();
    EXPECT_TRUE(cart.arrCartItem.empty());
    EXPECT_EQ(cart.totalCartCount.get(), 0);
    EXPECT_TRUE(log->contains("Stored basket dropped")) << c.restaurant.dump() << " " << c.lines.dump();
    // With both keys gone, the next start finds no stored basket instead of failing on the same
    // data again.
    EXPECT_FALSE(defaults.value(StoredKey::previousCart));
    EXPECT_FALSE(defaults.value(StoredKey::cartRestaurant));
  }
}

}  // namespace cart_lines_tests
}  // namespace yumbora::testing
