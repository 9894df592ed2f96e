#include "MenuServiceFixture.h"
#include "cart/CartManager.h"
#include "restaurant/MenuBasketRoad.h"

namespace yumbora::testing {
namespace menu_basket_road_test {

constexpr std::int64_t kShowcase = 9001;
constexpr std::int64_t kOnionBhaji = 90001;   // plain, featured, £3.95
constexpr std::int64_t kKulfi = 90102;        // three sizes
constexpr std::int64_t kTikkaBurger = 90091;  // add-on groups

class MenuBasketRoadTest : public MenuServiceTest {
protected:
  void SetUp() override {
    MenuServiceTest::SetUp();
    CartManager::shared().clearCartLocally();
    menu = ExploreMenuViewModel::make();
    int done = 0;
    menu->fetchRestaurantDetails(kShowcase);
    menu->fetchReviews(kShowcase);
    menu->fetchOffers(kShowcase);
    menu->fetchCategories(kShowcase, [&done] { ++done; });
    // The callback comes when all four loads have answered, so this wait covers the restaurant
    // record as well as the dishes. It writes to a local of SetUp, which therefore has to wait for
    // it here.
    ASSERT_TRUE(runUntil([&] { return done == 1; }));
    road = std::make_unique<MenuBasketRoad>(menu);
  }
  void TearDown() override {
    CartManager::shared().clearCartLocally();
    MenuServiceTest::TearDown();
  }

  // Looks a dish up by id in the loaded menu. Without a category it skips "Recommended", so the
  // caller gets the copy in the dish's own category; with one it searches that category alone.
  // Gives null when nothing matches.
  std::shared_ptr<RestaurantMenuModel> item(std::int64_t id, const std::string& category = "") {
    for (const auto& c : menu->arrCategories.get())
      if (category.empty() ? c->categoryName != "Recommended" : c->categoryName == category)
        for (const auto& i : c->arrMenu)
          if (i->id == id) return i;
    return nullptr;
  }

  // A line of another restaurant in the basket.
  void fillWithAnotherRestaurant() {
    RestaurantDetailModel chippy;
    chippy.id = 9002;
    chippy.restaurantName = "Harbour Chippy";
    RestaurantMenuModel cod;
    cod.id = 90122;
    // The basket now belongs to 9002 while the loaded menu is 9001, which makes the next add from
    // the menu a conflict.
    cod.restId = 9002;
    auto variant = std::make_shared<VaraintModel>();
    variant->id = 1;
    variant->price = 9.5;
    cod.arrVariant = {variant};
    ASSERT_TRUE(CartManager::shared().addToCart(cod, chippy, false));
  }

  // Reduces the basket to item id and quantity in basket order, so one comparison checks merging,
  // order and amounts. Sizes and prices are not part of it.
  std::vector<std::pair<std::int64_t, std::int64_t>> lines() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& line : CartManager::shared().arrCartItem) out.emplace_back(line->itemId, line->itemQuauntity);
    return out;
  }

  std::shared_ptr<ExploreMenuViewModel> menu;
  std::unique_ptr<MenuBasketRoad> road;
};

TEST_F(MenuBasketRoadTest, RowsAddAndTakeAwayWhatTheBasketHolds) {
  auto bhaji = item(kOnionBhaji);
  ASSERT_TRUE(bhaji);
  EXPECT_EQ(road->add(bhaji), MenuBasketRoad::RowResult::changed);
  EXPECT_EQ(road->add(bhaji), MenuBasketRoad::RowResult::changed);
  // Two adds of a plain dish merge into one line of 2, and 2 x £3.95 gives the £7.90 checked
  // below.
  EXPECT_EQ(lines(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{kOnionBhaji, 2}}));
  EXPECT_EQ(bhaji->quantity, 2);
  EXPECT_EQ(item(kOnionBhaji, "Recommended")->quantity, 2) << "the Recommended copy follows";
  EXPECT_EQ(road->itemCount(), 2);
  EXPECT_EQ(road->totalText(), "£ 7.90");
  EXPECT_EQ(CartManager::shared().restaurant.get().id, kShowcase);

  road->remove(*bhaji);
  EXPECT_EQ(lines(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{kOnionBhaji, 1}}));
  road->remove(*bhaji);
  EXPECT_TRUE(lines().empty()) << "removed only at zero";
  EXPECT_EQ(bhaji->quantity, 0);
  // An empty basket still has a total of zero, whereas another restaurant's basket gives an empty
  // text, as the conflict test shows.
  EXPECT_EQ(road->totalText(), "£ 0.00");
  road->remove(*bhaji);
  EXPECT_TRUE(lines().empty()) << "nothing to take away";

  // Dishes with sizes or add-on groups cannot be added straight from the row: add only answers
  // that the sheet has to open and leaves the basket alone.
  for (auto id : {kKulfi, kTikkaBurger}) {
    EXPECT_EQ(road->add(item(id)), MenuBasketRoad::RowResult::openSheet) << id;
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(MenuBasketRoadTest, TheMinusOfAnItemWithOptionsTakesFromItsLastLine) {
  auto kulfi = item(kKulfi);
  // Indexes 0 and 2 are the first and third size, so one dish ends up on two basket lines with the
  // same item id.
  for (std::size_t size : {0u, 2u}) {
    // The size is chosen on a copy, so the menu's own item keeps its selection.
    RestaurantMenuModel configured = *kulfi;
    configured.selectedVaraint = kulfi->arrVariant[size];
    ASSERT_TRUE(CartManager::shared().addToCart(configured, menu->restanrantData.get(), true));
  }
  // Index 1 is the second line. Two increases take it from 1 to 3, which makes 1 + 3 = 4 pieces in
  // all.
  CartManager::shared().increaseQuantity(1);
  CartManager::shared().increaseQuantity(1);
  // These lines went into the basket through CartManager and not through the road, so the road is
  // told before the menu item's quantity is read.
  road->addonAdded();
  EXPECT_EQ(kulfi->quantity, 4) << "both lines count";
  road->remove(*kulfi);
  // Only the last line gives one up, 3 to 2; the first size stays at 1.
  EXPECT_EQ(lines(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{kKulfi, 1}, {kKulfi, 2}}));
  EXPECT_EQ(kulfi->quantity, 3);
}

// The basket conflict: asked first, "Cancel" keeps the basket, "Start new basket?" empties it and adds the
// item every time; the alert kind goes back to the plain one when it closes.
TEST_F(MenuBasketRoadTest, AnotherRestaurantsBasketIsClearedOnlyWhenTheDinerSaysSo) {
  struct Case {
    std::int64_t item;
    MenuBasketRoad::RowResult afterReset;
    std::vector<std::pair<std::int64_t, std::int64_t>> basket;
  };
  // The same dish comes twice, on the same road and with the basket filled again, to show that
  // starting a new basket works on a repeat too. The kulfi needs its sheet, so after the reset its
  // basket is empty instead of holding one piece.
  for (const auto& c : {Case{kOnionBhaji, MenuBasketRoad::RowResult::changed, {{kOnionBhaji, 1}}},
                        Case{kOnionBhaji, MenuBasketRoad::RowResult::changed, {{kOnionBhaji, 1}}},
                        Case{kKulfi, MenuBasketRoad::RowResult::openSheet, {}}}) {
    CartManager::shared().clearCartLocally();
    fillWithAnotherRestaurant();
    auto wanted = item(c.item);
    EXPECT_EQ(road->add(wanted), MenuBasketRoad::RowResult::conflict) << c.item;
    EXPECT_TRUE(menu->showError.get());
    EXPECT_EQ(road->alertType(), AlertType::deleteCart);
    EXPECT_EQ(road->selectedItem(), wanted);
    auto alert = road->currentAlert();
    EXPECT_EQ(alert.title, "Yumobra");
    EXPECT_EQ(alert.message,
              "Your basket already contains items from Harbour Chippy. Do you wish to clear the basket and add this "
              "item instead?");
    EXPECT_EQ(alert.primaryButton, "Start new basket?");
    EXPECT_EQ(alert.cancelButton, "Cancel");
    EXPECT_EQ(road->itemCount(), 0) << "the bar hides another restaurant's basket";
    EXPECT_EQ(road->totalText(), "");

    // Closing the alert without startNewBasket is the "Cancel" path: the other restaurant's line
    // stays and the same add conflicts again.
    road->alertClosed();
    EXPECT_EQ(lines().size(), 1u) << "Cancel keeps the basket";
    EXPECT_EQ(road->add(wanted), MenuBasketRoad::RowResult::conflict);
    EXPECT_EQ(road->startNewBasket(), c.afterReset);
    // The closing follows the button's action here, so it must leave the new basket as it is and
    // only put the alert kind back.
    road->alertClosed();
    EXPECT_EQ(lines(), c.basket) << c.item;
    EXPECT_EQ(road->alertType(), AlertType::defualt);
  }
  menu->errorMessage = "The kitchen is offline.";
  menu->showError = true;
  EXPECT_EQ(road->currentAlert().message, "The kitchen is offline.") << "a failure uses the plain alert";
  EXPECT_EQ(road->currentAlert().primaryButton, "ok");
}

TEST(MenuRestaurantStateTest, TheRestaurantsAnswerDecidesTheAlertAndTheMode) {
  struct Case {
    const char *pickup, *delivery, *status, *online;
    std::optional<AlertType> alert;
    // Empty when the record does not settle the mode, for example when both services are offered.
    std::optional<bool> deliverySelected;
    bool deliveryClosed, collectionClosed;
  };
  // Spellings such as "NO" and "Closed" take effect like the small-letter ones. With neither
  // service the restaurant counts as closed and delivery stays selected. With one service that
  // mode is selected and the other is marked closed when the status is "open"; the row with an
  // empty status selects collection without the mark. A record with all four texts empty decides
  // nothing.
  const std::vector<Case> cases{
      {"No", "NO", "open", "yes", AlertType::closeResetaurnat, true, false, false},
      {"yes", "yes", "Closed", "yes", AlertType::closeResetaurnat, std::nullopt, false, false},
      {"yes", "yes", "open", "no", AlertType::notAcceptOrder, std::nullopt, false, false},
      {"yes", "no", "open", "YES", std::nullopt, false, true, false},
      {"no", "yes", "open", "yes", std::nullopt, true, false, true},
      {"yes", "no", "", "yes", std::nullopt, false, false, false},
      {"", "", "", "", std::nullopt, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    RestaurantDetailModel restaurant;
    restaurant.restaurantPickup = c.pickup;
    restaurant.restaurantDelivery = c.delivery;
    restaurant.restaurantStatus = c.status;
    restaurant.online = c.online;
    auto state = evaluateRestaurantState(restaurant);
    SCOPED_TRACE(std::string(c.pickup) + "/" + c.delivery + "/" + c.status + "/" + c.online);
    EXPECT_EQ(state.alert, c.alert);
    EXPECT_EQ(state.deliverySelected, c.deliverySelected);
    EXPECT_EQ(state.deliveryClosed, c.deliveryClosed);
    EXPECT_EQ(state.collectionClosed, c.collectionClosed);
  }
  EXPECT_EQ(menuAlertContent(AlertType::closeResetaurnat, "Night Owl", "", "").message,
            "Unfortunately Night Owl is currently closed.");
  EXPECT_TRUE(menuAlertContent(AlertType::notAcceptOrder, "Night Owl", "", "").primaryClosesMenu);
  EXPECT_EQ(menuAlertContent(AlertType::isCollection, "Night Owl", "", "").message,
            "Night Owl is not providing collection at the moment.");
  EXPECT_EQ(basketMoneyText(7.5), "£ 7.50");
}

}  // namespace menu_basket_road_test
}  // namespace yumbora::testing
