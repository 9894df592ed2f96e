/*
 * Checks that a basket survives being stored and read back by a new engine. The engines share the
 * basket through the user defaults: a change writes it there, and makeEngine() restores it. The
 * tests feed in lines with all their nested records and lines as the engine writes them, then
 * compare the fields or look at the stored JSON directly.
 */
#include "BasketFixture.h"
#include "models/FieldTable.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora::testing {
namespace cart_stored_form_tests {

class CartStoredFormTest : public BasketTest {};

// A line with no nested records. Its total follows from the unit price: 3 units at 3.50 give
// 10.50.
std::shared_ptr<UserCartModel> menuLine(std::int64_t itemId, std::int64_t quantity) {
  auto line = std::make_shared<UserCartModel>();
  line->itemId = itemId;
  line->itemName = "Item " + std::to_string(itemId);
  line->itemPrice = 3.5;
  line->itemQuauntity = quantity;
  line->totalPrice = 3.5 * static_cast<double>(quantity);
  return line;
}

// A line taken from a past order carries its restaurant; one may carry the dish it was made from.
std::shared_ptr<UserCartModel> lineWithRecords(std::int64_t itemId, const RestaurantDetailModel& restaurant,
                                               const std::string& dishName) {
  auto line = menuLine(itemId, 2);
  line->restaurant = restaurant;
  line->originalMenu = std::make_shared<RestaurantMenuModel>();
  line->originalMenu->id = itemId;
  line->originalMenu->menuName = dishName;
  return line;
}

void expectSameLines(const std::vector<std::shared_ptr<UserCartModel>>& read,
                     const std::vector<std::shared_ptr<UserCartModel>>& written) {
  // A failed ASSERT leaves this helper, not the test that called it. It is still needed here,
  // since the loop indexes both lists by the size of the first.
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    ASSERT_TRUE(read[i]);
    EXPECT_TRUE(fields::recordsEqual(*read[i], *written[i])) << "line " << i;
  }
}

TEST_F(CartStoredFormTest, EveryLineReadsBackAsItWasWhicheverFormItWasStoredIn) {
  auto restaurant = restaurantRecord(1);
  restaurant.restaurantName = "The Corner Kitchen";
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<UserCartModel>> lines;
  } cases[] = {
      {"lines added from a menu", {menuLine(1, 1), menuLine(2, 3)}},
      {"lines of a past order", {lineWithRecords(4, restaurant, "Dal"), lineWithRecords(5, restaurant, "Naan")}},
      {"both kinds", {menuLine(1, 2), lineWithRecords(4, restaurant, "Dal"), menuLine(6, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each line written whole, nested records and all, as the program stored baskets before.
    auto& defaults = platform::foundation::UserDefaults::standard();
    // The restaurant is stored beside the lines, so the new engine finds a complete basket.
    StoredValues::setCartRestaurant(restaurant);
    Json whole = Json::array();
    for (const auto& line : c.lines) whole.push_back(*toDictionary(*line));
    ASSERT_TRUE(defaults.set(StoredKey::previousCart, whole));
    auto& restored = makeEngine();
    expectSameLines(restored.arrCartItem, c.lines);

    // Stored again by the engine (one more unit of the first line), then read by the next start.
    restored.increaseQuantity(0);
    // A third engine reads what the second one wrote after its change, so this covers the engine's
    // own stored form as well as the hand-written one.
    auto& restarted = makeEngine();
    ASSERT_FALSE(restarted.arrCartItem.empty());
    EXPECT_EQ(restarted.arrCartItem[0]->itemQuauntity, c.lines[0]->itemQuauntity + 1);
    // Takes back the added unit and restores the line total, so that the whole record can be
    // compared with the original and a difference elsewhere still shows.
    restarted.arrCartItem[0]->itemQuauntity -= 1;
    restarted.arrCartItem[0]->totalPrice = c.lines[0]->totalPrice;
    expectSameLines(restarted.arrCartItem, c.lines);
    // Empties the basket so that the next case does not inherit its lines.
    restarted.clearCartLocally();
  }
}

// Puts a menu line and a past-order line in one basket and reads the stored array. The first is
// written without either nested record; the second keeps its restaurant, because it carries one of
// its own.
TEST_F(CartStoredFormTest, AStoredLineLeavesOutOnlyTheNestedRecordsItHasNot) {
  auto& cart = makeEngine();
  auto dish = item(1, 4.0);
  ASSERT_TRUE(cart.addToCart(dish, restaurantRecord(1), false));
  auto restaurant = restaurantRecord(1);
  ASSERT_TRUE(cart.addOrderLines({lineWithRecords(4, restaurant, "Dal")}, restaurant));
  auto stored = platform::foundation::UserDefaults::standard().array(StoredKey::previousCart);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  // These refer into the stored array, which has to stay alive for the checks below.
  const auto& fromMenu = (*stored)[0];
  const auto& fromOrder = (*stored)[1];
  EXPECT_FALSE(fromMenu.contains("restaurant"));
  EXPECT_FALSE(fromMenu.contains("originalMenu"));
  // The item's id is stored under "menu_id", so the dish can be identified without its nested
  // record.
  EXPECT_EQ(fromMenu.value("menu_id", 0), 1);
  ASSERT_TRUE(fromOrder.contains("restaurant"));
  EXPECT_EQ(fromOrder["restaurant"].value("id", 0), 1);
  EXPECT_FALSE(fromOrder.contains("originalMenu")) << "a line of a past order gets a fresh dish";
}

}  // namespace cart_stored_form_tests
}  // namespace yumbora::testing
