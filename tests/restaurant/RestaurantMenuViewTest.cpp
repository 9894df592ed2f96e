#include <cstdlib>
#include <filesystem>

#include "MenuServiceFixture.h"
#include "basket/CartManager.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "restaurant/RestaurantMenuView.h"

namespace yumbora::testing {
namespace restaurant_menu_view_test {

class RestaurantMenuViewTest : public MenuServiceTest {
protected:
  void SetUp() override {
    MenuServiceTest::SetUp();
    CartManager::shared().clearCartLocally();
    platform::ui::installPngWriting();
    platform::ui::ResourceCatalog::install(platform::ui::ResourceCatalog::defaultFolder());
  }
  void TearDown() override {
    host.reset();
    CartManager::shared().clearCartLocally();
    MenuServiceTest::TearDown();
  }

  void open(std::int64_t restaurant) {
    host = std::make_unique<platform::ui::TestHost>(
        platform::ui::AnyView(RestaurantMenuView(restaurant)).environmentObject(coordinator));
  }
  bool waitFor(const std::string& identifier) {
    return runUntil([&] {
      host->settle();
      return host->findIdentifier(identifier) != nullptr;
    });
  }
  // Pictures to look at, when $YUMBORA_SCREENS_DIR names a folder for them.
  void shot(const std::string& name) {
    const char* folder = std::getenv("YUMBORA_SCREENS_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    host->writePng((std::filesystem::path(folder) / ("menu-" + name + ".png")).string(), 2);
  }

  std::unique_ptr<platform::ui::TestHost> host;
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
};

TEST_F(RestaurantMenuViewTest, TheMenuShowsItsRestaurantAndFillsTheBasketBar) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.name"));
  ASSERT_TRUE(waitFor("menuItem.add.90001"));
  EXPECT_TRUE(host->findText("Masala Junction"));
  EXPECT_TRUE(host->findIdentifier("menu.section.0")) << "Recommended first";
  EXPECT_TRUE(host->findIdentifier("menu.offers"));
  EXPECT_FALSE(host->findIdentifier("menu.basket")) << "no bar for an empty basket";
  shot("menu");

  // Bring the row above the dock, which will hold the basket bar too.
  ASSERT_TRUE(host->scroll(host->findIdentifier("menu.name"), {0, 300}));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90001"));
  ASSERT_TRUE(waitFor("menu.basket"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.plus.90001"));
  host->settle();
  EXPECT_EQ(CartManager::shared().totalCartCount.get(), 2);
  EXPECT_TRUE(host->findText(basketMoneyText(CartManager::shared().subTotal)));
  shot("menu-basket");
  ASSERT_TRUE(host->tapIdentifier("menu.basket"));
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::basketview) << "the bar opens the basket";

  ASSERT_TRUE(host->tapIdentifier("menu.collection"));
  host->settle();
  EXPECT_FALSE(CartManager::shared().isDeliverySelected);
  ASSERT_TRUE(host->tapIdentifier("menu.allergies"));
  ASSERT_TRUE(waitFor("AllergiesInfoSheetView"));
  EXPECT_TRUE(host->findText("Call Store"));
  EXPECT_TRUE(host->findIdentifier("menu.badge.so2")) << "the restaurant's badges in its information block";
  shot("menu-allergies");
}

TEST_F(RestaurantMenuViewTest, ItemsWithOptionsGoThroughTheirSheet) {
  open(9001);
  ASSERT_TRUE(waitFor("menuItem.add.90011"));
  ASSERT_TRUE(host->scroll(host->findIdentifier("menu.name"), {0, 400}));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90011"));
  ASSERT_TRUE(waitFor("addons.add"));
  ASSERT_TRUE(waitFor("addons.price"));
  EXPECT_TRUE(host->findText("Select one option"));
  shot("sheet-loaded");
  ASSERT_TRUE(host->tap(host->findText("Full")));
  ASSERT_TRUE(host->tapIdentifier("addons.plus"));
  shot("sheet-sizes");
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findIdentifier("AddonsSheetView") == nullptr;
  }));
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 1u);
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->varaint, "Full");
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->itemQuauntity, 2);

  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90021"));
  ASSERT_TRUE(waitFor("addons.add"));
  ASSERT_TRUE(waitFor("addons.price"));
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  EXPECT_TRUE(host->findText("Please select Sides")) << "the last group still wanting a choice";
  ASSERT_TRUE(host->tap(host->findText("Mild")));
  ASSERT_TRUE(host->tap(host->findText("Hot")));
  EXPECT_TRUE(host->findText("You can select only 1 Spice level"));
  ASSERT_TRUE(host->tap(host->findText("Chips")));
  shot("sheet-groups");
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findIdentifier("AddonsSheetView") == nullptr;
  }));
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 2u);
  EXPECT_EQ(CartManager::shared().arrCartItem[1]->formatedAddon, "Regular,Spice level: (Mild), Sides: (Chips)");
}

TEST_F(RestaurantMenuViewTest, TheSearchListsMatchingDishesAndAddsFromThem) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.search"));
  ASSERT_TRUE(host->tapIdentifier("menu.search"));
  ASSERT_TRUE(waitFor("search.field"));
  EXPECT_TRUE(host->findText("Search food in Masala Junction"));
  ASSERT_TRUE(host->tap(host->findIdentifier("search.field")));
  ASSERT_TRUE(host->type("tikka"));
  host->settle();
  EXPECT_TRUE(host->findText("Tikka Specials"));
  shot("search");
  ASSERT_TRUE(waitFor("searchItem.add.90018"));
  ASSERT_TRUE(host->findIdentifier("menuItem.add.90018"));
  ASSERT_TRUE(host->tapIdentifier("searchItem.add.90018"));
  host->settle();
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 1u);
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->itemId, 90018) << "Malai Tikka, a plain dish";
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("zzz"));
  host->settle();
  EXPECT_TRUE(host->findText("Oops! nothing found"));
  shot("search-empty");
  ASSERT_TRUE(host->tapIdentifier("search.back"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("menu.search"));
  ASSERT_TRUE(waitFor("search.field"));
  EXPECT_FALSE(host->findText("Oops! nothing found")) << "it starts with nothing typed";
}

TEST_F(RestaurantMenuViewTest, TheHeartAsksForSignInAndPutsItsMarkBackWhenRefused) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.favourite.off"));
  ASSERT_TRUE(host->tapIdentifier("menu.favourite.off"));
  ASSERT_TRUE(waitFor("unavailable.SignInView")) << "signed out: the sign-in cover";
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  host->settle();

  signIn();
  script("favourite-restaurants*", 500, R"({"message": "Try again later."})");
  ASSERT_TRUE(host->tapIdentifier("menu.favourite.off"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Try again later.") != nullptr;
  }));
  EXPECT_TRUE(host->findIdentifier("menu.favourite.off")) << "the refusal puts the mark back";
}

TEST_F(RestaurantMenuViewTest, ARefusedMenuSaysSoAndOffersAWayBackAndAReload) {
  script("categories*", 503, R"({"message": "The kitchen is offline."})");
  open(9001);
  ASSERT_TRUE(waitFor("menu.failure"));
  EXPECT_TRUE(host->findText("The kitchen is offline."));
  EXPECT_TRUE(host->findIdentifier("menu.failure.back"));
  shot("menu-failure");
  service_->testScript().clearAll();
  ASSERT_TRUE(host->findText("Ok") || host->findText("ok"));
  host->tapText(host->findText("Ok") ? "Ok" : "ok");
  host->settle();
  shot("failure-page");
  ASSERT_TRUE(host->tapIdentifier("menu.failure.reload"));
  ASSERT_TRUE(waitFor("menu.name"));
}

TEST_F(RestaurantMenuViewTest, AClosedRestaurantSaysSoOverItsMenu) {
  open(9004);
  ASSERT_TRUE(waitFor("menu.status"));
  EXPECT_TRUE(host->findText("Currently Closed"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Unfortunately Closed Kitchen is currently closed.") != nullptr;
  }));
  shot("menu-closed");
}

}  // namespace restaurant_menu_view_test
}  // namespace yumbora::testing
