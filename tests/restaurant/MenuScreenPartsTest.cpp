/*
 * Checks the small decisions behind the menu screen: when the top bar shows, what the badges and
 * figures say, the order of the category menu, which offer card opens the rewards, which request
 * parameters are sent and what a tap on the basket bar stores. The first tests call plain
 * functions with tables of cases. The last two work on stored values, so they run under the
 * service fixture and set those values themselves before each check.
 */
#include <gtest/gtest.h>

#include "MenuServiceFixture.h"
#include "cart/CartManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "restaurant/MenuDock.h"
#include "restaurant/MenuHeader.h"
#include "restaurant/MenuInformationBlock.h"
#include "restaurant/MenuOffersStrip.h"
#include "restaurant/MenuScreenModel.h"
#include "restaurant/SubMenuItemView.h"

namespace yumbora::testing {
namespace menu_screen_parts_test {

using platform::foundation::Json;

TEST(MenuScreenParts, TheTopBarShowsOnceTheCoverIsMoreThan400PointsAbove) {
  struct Case {
    double coverTop;
    bool shows;
  };
  // The limit itself does not count: at -400 the bar is still hidden, at -401 it shows.
  for (const auto& c : std::vector<Case>{{50, false}, {0, false}, {-399.5, false}, {-400, false}, {-401, true}})
    EXPECT_EQ(menuTopBarShows(c.coverTop), c.shows) << c.coverTop;
  // Zero is a case of its own: 47 gives 47 + 5 = 52, but 0 gives 15 and not 5.
  EXPECT_EQ(menuTopBarMargin(0), 15);
  EXPECT_EQ(menuTopBarMargin(47), 52);
}

TEST(MenuScreenParts, TheStatusBadgeAndTheInformationTexts) {
  struct Case {
    std::string status;
    std::string badge;
  };
  // Letter case does not matter, but the rest of the text has to match exactly: a hyphen in
  // "pre-order" or a space before "closed" leaves the badge empty.
  for (const auto& c : std::vector<Case>{{"closed", "Currently Closed"},
                                         {"ClOsEd", "Currently Closed"},
                                         {"PREORDER", "Taking pre-orders"},
                                         {"open", ""},
                                         {"", ""},
                                         {"pre-order", ""},
                                         {" closed", ""}}) {
    RestaurantDetailModel restaurant;
    restaurant.currentStatus = c.status;
    EXPECT_EQ(menuStatusBadgeText(restaurant), c.badge) << c.status;
  }
  // These figures have at least one decimal, so 10 becomes "10.0" while 4.25 keeps both digits.
  // They differ from the basket's money text, which has two.
  EXPECT_EQ(menuMinimumOrderText(10), "\u00a3 10.0");
  EXPECT_EQ(menuMinimumOrderText(12.5), "\u00a3 12.5");
  EXPECT_EQ(menuMinimumOrderText(0), "\u00a3 0.0");
  EXPECT_EQ(menuRatingText(4), "4.0");
  EXPECT_EQ(menuRatingText(4.25), "4.25");
  EXPECT_EQ(menuReviewCountText(12), "(12)");
}

TEST(MenuScreenParts, TheCategoryMenuListsLastFirstAndOnlyTheReferralCardOpensRewards) {
  ExploreMenuViewModel::Categories categories{
      std::make_shared<CategoryModels>("A", 1, std::vector<std::shared_ptr<RestaurantMenuModel>>{}),
      std::make_shared<CategoryModels>("B", 2, std::vector<std::shared_ptr<RestaurantMenuModel>>{}),
      std::make_shared<CategoryModels>("C", 3, std::vector<std::shared_ptr<RestaurantMenuModel>>{})};
  auto order = menuCategoryMenuOrder(categories);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->categoryName, "C");
  EXPECT_EQ(order[2]->categoryName, "A");

  std::vector<OfferCellData> offers{{"Earn loyalty points", "", false}, {"Recommend a friend", "", true}};
  EXPECT_FALSE(menuOfferOpensRewards(offers, 0));
  EXPECT_TRUE(menuOfferOpensRewards(offers, 1));
  // Index 2 lies behind the two cards and must give false instead of reading past the list.
  EXPECT_FALSE(menuOfferOpensRewards(offers, 2)) << "a card that is gone";
}

TEST(MenuScreenParts, OnlyAWideDescriptionGetsAMoreLink) {
  EXPECT_FALSE(SubMenuItemView::descriptionNeedsMore(""));
  EXPECT_FALSE(SubMenuItemView::descriptionNeedsMore("Rice pudding."));
  // The exact limit is not fixed here; one short and one long text stand on either side of it.
  EXPECT_TRUE(SubMenuItemView::descriptionNeedsMore(
      "Slow-cooked lamb shoulder with whole spices, finished with cream and fresh coriander."));
}

class MenuRequestParametersTest : public MenuServiceTest {};

TEST_F(MenuRequestParametersTest, ADinerIdGoesOnlyWithASignedInDiner) {
  struct Case {
    const char* name;
    bool signedIn;
    std::optional<std::int64_t> customerId;
    Json restaurant;
    Json nearby;
  };
  const Json place{{"postcode", "YB1 2AB"}, {"latitude", 53.8}, {"longitude", 0.0}};
  // Merges into a copy, so the shared place stays without an id for the other cases.
  auto with = [&](Json extra) {
    Json all = place;
    all.update(extra);
    return all;
  };
  // The id is a number in the restaurant parameters but a text in the nearby ones. A stored id is
  // not enough: the signed-out row has 7 and sends none. A signed-in diner without a stored id
  // sends 0 and does not leave the field out.
  for (const auto& c :
       std::vector<Case>{{"signed out", false, 7, Json::object(), place},
                         {"signed in", true, 7, Json{{"customer_id", 7}}, with(Json{{"customer_id", "7"}})},
                         {"signed in without a stored id", true, std::nullopt, Json{{"customer_id", 0}},
                          with(Json{{"customer_id", "0"}})}}) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLogin, c.signedIn);
    // The defaults keep their values between rounds, so the id of the round before has to be
    // removed for the case without one.
    if (c.customerId)
      defaults.set(StoredKey::customerId, *c.customerId);
    else
      defaults.remove(StoredKey::customerId);
    EXPECT_EQ(ExploreMenuViewModel::restaurantDetailsParameters(), c.restaurant) << c.name;
    EXPECT_EQ(ExploreMenuViewModel::nearbyParameters("YB1 2AB", 53.8, 0), c.nearby) << c.name;
  }
}

class MenuBasketBarTest : public MenuServiceTest {
protected:
  void TearDown() override {
    CartManager::shared().clearCartLocally();
    MenuServiceTest::TearDown();
  }
};

TEST_F(MenuBasketBarTest, OpenedFromTheBasketTheBarOnlyGoesBack) {
  // Starting without a stored restaurant lets the first half show that the tap wrote nothing.
  StoredValues::setCartRestaurant(std::nullopt);
  MenuScreenModel model(MenuOpening{.restaurantId = 9001, .isFromLoadMore = true});
  // No fetch runs in this test, so the record gets its id by hand; it is the id the second half
  // expects to find stored.
  model.menu()->restanrantData.modify([](RestaurantDetailModel& record) { record.id = 9001; });
  EXPECT_TRUE(model.basketBarTapped());
  EXPECT_FALSE(StoredValues::cartRestaurant()) << "nothing is stored";

  MenuScreenModel fromHome(MenuOpening{.restaurantId = 9001});
  fromHome.menu()->restanrantData.modify([](RestaurantDetailModel& record) { record.id = 9001; });
  // False is the answer for a menu that was not opened from the basket, and in that case the
  // restaurant is stored as the basket's own.
  EXPECT_FALSE(fromHome.basketBarTapped());
  ASSERT_TRUE(StoredValues::cartRestaurant());
  EXPECT_EQ(StoredValues::cartRestaurant()->id, 9001);
}

}  // namespace menu_screen_parts_test
}  // namespace yumbora::testing
