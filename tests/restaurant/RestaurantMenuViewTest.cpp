#include <cstdlib>
#include <filesystem>

#include "MenuServiceFixture.h"
#include "cart/CartManager.h"
#include "network/StoredValues.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "restaurant/RestaurantMenuView.h"

namespace yumbora::testing {
namespace restaurant_menu_view_test {

class RestaurantMenuViewTest : public MenuServiceTest {
protected:
  // The base fixture comes up first. Then the cart is emptied, because lines left by an earlier
  // test would upset the exact counts and the check that an empty basket has no bar.
  void SetUp() override {
    MenuServiceTest::SetUp();
    CartManager::shared().clearCartLocally();
    platform::ui::installPngWriting();
    platform::ui::ResourceCatalog::install(platform::ui::ResourceCatalog::defaultFolder());
  }
  // Undoes SetUp in reverse. The host is destroyed first, so the view is gone before the cart it
  // shows is emptied and before the base fixture is torn down.
  void TearDown() override {
    host.reset();
    CartManager::shared().clearCartLocally();
    MenuServiceTest::TearDown();
  }

  // Builds the menu as the root of a new host, replacing any earlier one. The view gets the
  // fixture's own coordinator, which is how a test can read the pages a tap pushed. Loading is not
  // awaited here, so callers follow with waitFor.
  void open(std::int64_t restaurant) {
    host = std::make_unique<platform::ui::TestHost>(
        platform::ui::AnyView(RestaurantMenuView(restaurant)).environmentObject(coordinator));
  }
  // Where `identifier` is drawn, from the top of the screen.
  double drawnTop(const std::string& identifier) {
    // Settles first so the position is that of the finished layout. The frame's origin is
    // converted with drawnPoint, which gives where it appears after scrolling. The result is -1
    // when nothing carries the identifier.
    host->settle();
    const auto* node = host->findIdentifier(identifier);
    return node ? node->drawnPoint(node->frame().origin).y : -1;
  }
  // Settles the host before each look, so that an answer which has just arrived is drawn before
  // the tree is searched. The result is false if the identifier did not appear in the time
  // runUntil allows, so callers assert on it.
  bool waitFor(const std::string& identifier) {
    return runUntil([&] {
      host->settle();
      return host->findIdentifier(identifier) != nullptr;
    });
  }
  // Scrolls the menu (or the search results) down to `identifier` and on until it is drawn in the middle of the
  // screen, clear of the compact top bar and of the dock.
  bool reveal(const std::string& identifier, const std::string& inside = "menu.name") {
    // Passes lookups instead of nodes, so that revealNode searches the current tree at each step
    // and does not hold a pointer across a scroll. The node named by `inside` tells the host which
    // scrolling area to move.
    return revealNode([&] { return host->findIdentifier(identifier); }, [&] { return host->findIdentifier(inside); });
  }
  bool revealNode(const std::function<const platform::ui::Node*()>& find,
                  const std::function<const platform::ui::Node*()>& inside) {
    // An empty result means the node is not in the tree yet, which the loop treats differently
    // from a node drawn at the wrong height.
    auto drawnY = [&]() -> std::optional<double> {
      host->settle();
      const auto* node = find();
      if (!node) return std::nullopt;
      return node->drawnPoint(node->frame().center()).y;
    };
    // The limit ends the search for something that does not exist: 60 steps of 150 cover at most
    // 9000 points in one direction. The accepted band from 220 to 560 is 340 high, more than twice
    // a step, so a step cannot jump over it.
    for (int step = 0; step < 60; ++step) {
      auto y = drawnY();
      // Rows further down are built as the menu comes near them.
      if (!y && !host->scroll(inside(), {0, 150.0})) return false;
      // The node was not built yet and the list has just been scrolled down by 150, so measure
      // again before judging its position.
      if (!y) continue;
      if (*y > 220 && *y < 560) return true;
      // A positive amount moves further down the list and so draws the node higher. A row at 600
      // gets +150 and lands at 450, inside the band; a row at 100 gets -150 and lands at 250. A
      // refused scroll ends the search as a failure.
      if (!host->scroll(inside(), {0, *y >= 560 ? 150.0 : -150.0})) return false;
    }
    return false;
  }
  // Pictures to look at, when $YUMBORA_SCREENS_DIR names a folder for them.
  void shot(const std::string& name) {
    // Without the variable, or with it empty, nothing is written, so the tests do not depend on a
    // writable folder.
    const char* folder = std::getenv("YUMBORA_SCREENS_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    host->writePng((std::filesystem::path(folder) / ("menu-" + name + ".png")).string(), 2);
  }

  // Held by the fixture as well as by the view, so its path can be read after a tap.
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::unique_ptr<platform::ui::TestHost> host;
};

TEST_F(RestaurantMenuViewTest, TheMenuShowsItsRestaurantAndFillsTheBasketBar) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.name"));
  // The name and the dishes are awaited separately, so the checks below do not run before the rows
  // are there.
  ASSERT_TRUE(waitFor("menuItem.add.90001"));
  EXPECT_TRUE(host->findText("Masala Junction"));
  EXPECT_TRUE(host->findIdentifier("menu.section.0")) << "Recommended first";
  EXPECT_TRUE(host->findIdentifier("menu.offers"));
  EXPECT_FALSE(host->findIdentifier("menu.basket")) << "no bar for an empty basket";
  shot("menu");

  ASSERT_TRUE(reveal("menuItem.add.90001"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90001"));
  ASSERT_TRUE(waitFor("menu.basket"));
  // The add button put in one and the plus adds another, which gives the count of 2 below.
  ASSERT_TRUE(host->tapIdentifier("menuItem.plus.90001"));
  host->settle();
  EXPECT_EQ(CartManager::shared().totalCartCount.get(), 2);
  // The expected text is formatted from the cart's own subtotal, so the check is that bar and cart
  // agree, whatever the dish costs.
  EXPECT_TRUE(host->findText(basketMoneyText(CartManager::shared().subTotal)));
  shot("menu-basket");
  ASSERT_TRUE(host->tapIdentifier("menu.basket"));
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::basketview) << "the bar opens the basket";

  // The host draws the menu alone. Opening the basket only added an entry to the path, so the menu
  // can still be scrolled and tapped here.
  ASSERT_TRUE(reveal("menu.collection"));
  ASSERT_TRUE(host->tapIdentifier("menu.collection"));
  host->settle();
  // The choice between delivery and collection lives in the shared cart, not in the view.
  EXPECT_FALSE(CartManager::shared().isDeliverySelected);
  ASSERT_TRUE(reveal("menu.allergies"));
  ASSERT_TRUE(host->tapIdentifier("menu.allergies"));
  ASSERT_TRUE(waitFor("AllergiesInfoSheetView"));
  EXPECT_TRUE(host->findText("Call Store"));
  EXPECT_TRUE(host->findIdentifier("menu.badge.so2")) << "the restaurant's badges in its information block";
  shot("menu-allergies");
}

TEST_F(RestaurantMenuViewTest, ItemsWithOptionsGoThroughTheirSheet) {
  open(9001);
  ASSERT_TRUE(waitFor("menuItem.add.90011"));
  ASSERT_TRUE(reveal("menuItem.add.90011"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90011"));
  ASSERT_TRUE(waitFor("addons.add"));
  ASSERT_TRUE(waitFor("addons.price"));
  // The item's options come with its own answer, which may arrive after the sheet is up.
  ASSERT_TRUE(runUntil([&] {
    // Waiting for the sheet's button and price is not enough, since both can be there before the
    // options. The tap on "Full" needs its text in the tree.
    host->settle();
    return host->findText("Select one option") != nullptr;
  }));
  shot("sheet-loaded");
  ASSERT_TRUE(host->tap(host->findText("Full")));
  // The sheet starts at one, so a single plus makes the quantity of 2 checked in the cart below.
  ASSERT_TRUE(host->tapIdentifier("addons.plus"));
  shot("sheet-sizes");
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  ASSERT_TRUE(runUntil([&] {
    // The sheet's disappearance marks the end of adding, so the cart is read after it.
    host->settle();
    return host->findIdentifier("AddonsSheetView") == nullptr;
  }));
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 1u);
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->varaint, "Full");
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->itemQuauntity, 2);

  ASSERT_TRUE(reveal("menuItem.add.90021"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90021"));
  ASSERT_TRUE(waitFor("addons.add"));
  ASSERT_TRUE(waitFor("addons.price"));
  // As above: the sheet is up before its groups have arrived, and "Add" before them would check none.
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Mild") != nullptr;
  }));
  // With nothing chosen, Add is refused and the sheet stays up, so the choices below are made in
  // the same sheet.
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  EXPECT_TRUE(host->findText("Please select Sides")) << "the last group still wanting a choice";
  ASSERT_TRUE(host->tap(host->findText("Mild")));
  // Spice level takes one choice. "Hot" is turned away and "Mild" stays, as the cart line's text
  // at the end confirms.
  ASSERT_TRUE(host->tap(host->findText("Hot")));
  EXPECT_TRUE(host->findText("You can select only 1 Spice level"));
  // The choices are found by their text, not by an identifier, so this uses revealNode directly.
  // "Mild" lies in the sheet, which makes the sheet scroll and not the menu behind it.
  ASSERT_TRUE(revealNode([&] { return host->findText("Chips"); }, [&] { return host->findText("Mild"); }));
  ASSERT_TRUE(host->tap(host->findText("Chips")));
  shot("sheet-groups");
  ASSERT_TRUE(host->tapIdentifier("addons.add"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findIdentifier("AddonsSheetView") == nullptr;
  }));
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 2u);
  // The text starts with the size, "Regular", which the test did not pick itself, followed by each
  // group with its choice in brackets. Index 1 shows that the new line goes after the earlier one.
  EXPECT_EQ(CartManager::shared().arrCartItem[1]->formatedAddon, "Regular,Spice level: (Mild), Sides: (Chips)");
}

TEST_F(RestaurantMenuViewTest, TheSearchListsMatchingDishesAndAddsFromThem) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.search"));
  ASSERT_TRUE(host->tapIdentifier("menu.search"));
  ASSERT_TRUE(waitFor("search.field"));
  EXPECT_TRUE(host->findText("Search food in Masala Junction"));
  // The field is tapped first to give it the focus, since typing goes to the focused field.
  ASSERT_TRUE(host->tap(host->findIdentifier("search.field")));
  ASSERT_TRUE(host->type("tikka"));
  host->settle();
  EXPECT_TRUE(host->findText("Tikka Specials"));
  shot("search");
  ASSERT_TRUE(waitFor("searchItem.add.90018"));
  // The results have their own scrolling area, so the default "menu.name" would name a node
  // outside it.
  ASSERT_TRUE(reveal("searchItem.add.90018", "search.results"));
  ASSERT_TRUE(host->tapIdentifier("searchItem.add.90018"));
  host->settle();
  // A dish without options goes straight into the cart with no sheet in between, so settling is
  // enough here.
  ASSERT_EQ(CartManager::shared().arrCartItem.size(), 1u);
  EXPECT_EQ(CartManager::shared().arrCartItem[0]->itemId, 90018) << "Malai Tikka, a plain dish";
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("zzz"));
  host->settle();
  EXPECT_TRUE(host->findText("Oops! nothing found"));
  shot("search-empty");
  // The back button is reached by position: 20 points in from the header's left edge, at half its
  // height. A header starting at x = 0 is tapped at x = 20.
  const auto* header = host->findIdentifier("search.header");
  ASSERT_TRUE(header);
  ASSERT_TRUE(host->tap(platform::ui::Point{header->frame().minX() + 20, header->frame().center().y}))
      << "its back button";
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
  // The cover has to be gone before the heart beneath it can be tapped again.
  host->settle();

  signIn();
  // The refusal is scripted before the tap that sends the request, so the 500 is the answer to it.
  script("favourite-restaurants*", 500, R"({"message": "Try again later."})");
  ASSERT_TRUE(host->tapIdentifier("menu.favourite.off"));
  // The mark is checked after the message has appeared. Checked earlier, it could show a state
  // from before the answer came.
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Try again later.") != nullptr;
  }));
  EXPECT_TRUE(host->findIdentifier("menu.favourite.off")) << "the refusal puts the mark back";
}

TEST_F(RestaurantMenuViewTest, ARefusedMenuSaysSoAndOffersAWayBackAndAReload) {
  // Set before the menu opens, because opening it starts the loading.
  script("categories*", 503, R"({"message": "The kitchen is offline."})");
  open(9001);
  ASSERT_TRUE(waitFor("menu.failure"));
  EXPECT_TRUE(host->findText("The kitchen is offline."));
  EXPECT_TRUE(host->findIdentifier("menu.failure.back"));
  shot("menu-failure");
  // Removes the scripted 503, so that the reload further down gets the ordinary answer.
  service->testScript().clearAll();
  ASSERT_TRUE(host->findText("Ok") || host->findText("ok"));
  // Either spelling of the button will do, and the one present is tapped. The alert has to be
  // closed before the page's reload button can be used.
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
  // The full sentence is awaited by itself, since seeing the status does not prove that it has
  // been drawn too.
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Unfortunately Closed Kitchen is currently closed.") != nullptr;
  }));
  shot("menu-closed");
}

TEST_F(RestaurantMenuViewTest, ShimmeringBlocksStandInWhileTheMenuLoads) {
  standin::ScriptedAnswer none;
  none.body = R"({"message": "", "data": []})";
  service->testScript().set("reviews*", none);
  // The reviews' answer waits until the loading screen has been looked at.
  service->testScript().hold("reviews*");
  // The answer is already held back at this point, so the menu cannot finish loading before the
  // checks below, however fast the service is.
  open(9001);
  ASSERT_TRUE(waitFor("menu.loading"));
  EXPECT_FALSE(host->findIdentifier("menu.name"));
  EXPECT_FALSE(host->findIdentifier("menu.dock")) << "no tabs before the categories";
  // Releasing the one held answer is enough to complete the menu, which shows that loading waits
  // for the reviews too.
  service->testScript().release("reviews*");
  ASSERT_TRUE(waitFor("menu.name"));
  EXPECT_FALSE(host->findIdentifier("menu.loading"));
}

TEST_F(RestaurantMenuViewTest, ATabBringsItsSectionUpAndTheTopBarFollowsTheCover) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.tab.9002"));
  EXPECT_FALSE(host->findIdentifier("menu.topBar")) << "the cover is in view";
  ASSERT_TRUE(host->tapIdentifier("menu.tab.9002"));
  host->settle();
  // Kept for the later check that choosing the same tab again leaves the heading in place.
  double top = drawnTop("menu.section.9002");
  EXPECT_GE(top, -40);
  EXPECT_LE(top, 120) << "the chosen category's heading at the top";
  EXPECT_TRUE(host->findIdentifier("menu.topBar")) << "the cover is far above the screen";
  shot("menu-top-bar");
  ASSERT_TRUE(host->tapIdentifier("menu.topBar.favourite.off"));
  ASSERT_TRUE(waitFor("unavailable.SignInView")) << "the bar's heart asks a signed-out diner to sign in";
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("menu.topBar.search"));
  ASSERT_TRUE(waitFor("search.field"));
  EXPECT_FALSE(host->findIdentifier("menu.topBar")) << "no bar while the search is open";
  // Back from the search by position, as in the search test: 20 points in from the header's left
  // edge.
  const auto* header = host->findIdentifier("search.header");
  ASSERT_TRUE(header);
  ASSERT_TRUE(host->tap(platform::ui::Point{header->frame().minX() + 20, header->frame().center().y}));
  host->settle();
  EXPECT_TRUE(host->findIdentifier("menu.topBar")) << "back again";

  ASSERT_TRUE(host->tapIdentifier("menu.tab.9002"));
  host->settle();
  EXPECT_NEAR(drawnTop("menu.section.9002"), top, 0.5) << "the chosen tab again moves nothing";

  ASSERT_TRUE(host->tapIdentifier("menu.categories"));
  host->settle();
  shot("menu-categories");
  // The entries of the category menu are identified by "alert." followed by the category's title,
  // not by its id as the tabs are.
  ASSERT_TRUE(host->tapIdentifier("alert.Recommended"));
  host->settle();
  EXPECT_LE(drawnTop("menu.section.0"), 120);
  // Tabs, search and category menu all work within this screen, so no page has been pushed.
  EXPECT_EQ(coordinator->path.get().size(), 0u);
  // Negative amounts scroll up. 5000 is meant to exceed the distance to the top, so the menu ends
  // there from wherever it was.
  ASSERT_TRUE(host->scroll(host->findIdentifier("menu.name"), {0, -5000}));
  host->settle();
  EXPECT_FALSE(host->findIdentifier("menu.topBar")) << "back at the top, under the cover";
  ASSERT_TRUE(host->scroll(host->findIdentifier("menu.name"), {0, 700}));
  host->settle();
  EXPECT_TRUE(host->findIdentifier("menu.topBar")) << "scrolled past the header with no tab chosen";
  // Back to the top first, so that the top bar seen after the next choice is the result of that
  // choice.
  ASSERT_TRUE(host->scroll(host->findIdentifier("menu.name"), {0, -5000}));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("menu.categories"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("alert.Drinks"));
  host->settle();
  EXPECT_LE(drawnTop("menu.section.9012"), 120) << "the category menu chooses too";
  EXPECT_TRUE(host->findIdentifier("menu.topBar")) << "the bar follows the cover after a choice from the menu";
  const auto* drinks = host->findIdentifier("menu.tab.9012");
  ASSERT_TRUE(drinks);
  // drawnPoint takes the strip's sideways scrolling into account. A centre between 0 and 390 means
  // that the tab has been brought onto the screen.
  double x = drinks->drawnPoint(drinks->frame().center()).x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 390) << "the strip is brought to the chosen tab";
}

TEST_F(RestaurantMenuViewTest, TheBasketBarHandsTheRestaurantToTheBasketAndOpensIt) {
  open(9001);
  ASSERT_TRUE(waitFor("menuItem.add.90001"));
  ASSERT_TRUE(reveal("menuItem.add.90001"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.add.90001"));
  ASSERT_TRUE(waitFor("menu.basket"));
  // The cart's record of the restaurant is copied, stripped of its name and put back. The full
  // name seen after the tap can then only come from the menu handing its own record over.
  auto partial = CartManager::shared().restaurant.get();
  partial.restaurantName.clear();
  CartManager::shared().restaurant = partial;
  ASSERT_TRUE(host->tapIdentifier("menu.basket"));
  host->settle();
  ASSERT_EQ(coordinator->path.get().size(), 1u);
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::basketview);
  EXPECT_EQ(CartManager::shared().restaurant.get().restaurantName, "Masala Junction") << "the menu's record";
  // Asserted before the next line dereferences the stored value.
  ASSERT_TRUE(StoredValues::cartRestaurant());
  EXPECT_EQ(StoredValues::cartRestaurant()->id, 9001);
  EXPECT_FALSE(CartManager::shared().arrAllSuggestion.empty()) << "the menu's suggestions";
}

TEST_F(RestaurantMenuViewTest, AChangeOfTheBasketElsewhereRedrawsTheMenuRows) {
  open(9001);
  ASSERT_TRUE(waitFor("menuItem.add.90001"));
  // The row must be built for its change to be seen, and rows far down the list are not built
  // until they come near.
  ASSERT_TRUE(reveal("menuItem.add.90002"));
  auto menu = RestaurantMenuModel{};
  menu.id = 90002;
  menu.restId = 9001;
  auto& cart = CartManager::shared();
  // What the basket screen does, without the menu's own road.
  RestaurantDetailModel restaurant;
  restaurant.id = 9001;
  cart.addToCart(menu, restaurant, false);
  // SetUp left the cart empty, so the line just added is at index 0.
  cart.increaseQuantity(0);
  ASSERT_TRUE(waitFor("menuItem.count.90002"));
  EXPECT_TRUE(host->findIdentifier("menuItem.count.90002"));
  // Removes the whole line although its quantity is 2, so the row goes directly from its count
  // back to the add button.
  cart.removeCartItem(0);
  ASSERT_TRUE(waitFor("menuItem.add.90002")) << "the row shows its add button again";
}

TEST_F(RestaurantMenuViewTest, ReservationInformationAndLongDescriptionsOpenWhatTheyShould) {
  open(9001);
  ASSERT_TRUE(waitFor("menu.reservation"));
  ASSERT_TRUE(host->tapIdentifier("menu.reservation"));
  ASSERT_TRUE(waitFor("unavailable.SignInView")) << "signed out: sign in first";
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  host->settle();

  // The menu stays open across the sign-in, so the reservation button has to go by the session at
  // the time of the tap.
  signIn();
  ASSERT_TRUE(host->tapIdentifier("menu.reservation"));
  ASSERT_TRUE(waitFor("unavailable.TableReservationSubView")) << "the booking form's sheet";
  shot("menu-reservation");
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  host->settle();

  ASSERT_TRUE(host->tapIdentifier("menu.info"));
  ASSERT_TRUE(waitFor("unavailable.BusinessInfoSheetView"));
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  host->settle();

  ASSERT_TRUE(reveal("menuItem.more.90011"));
  ASSERT_TRUE(host->tapIdentifier("menuItem.more.90011"));
  ASSERT_TRUE(runUntil([&] {
    host->settle();
    return host->findText("Okay") != nullptr;
  }));
  EXPECT_TRUE(host->findText("Chicken marinated in yoghurt and spices."));
  shot("menu-description");
  // Closing the description must take its text off the screen, and the dish must not have been
  // added on the way.
  ASSERT_TRUE(host->tapText("Okay"));
  host->settle();
  EXPECT_FALSE(host->findText("Okay"));
  EXPECT_TRUE(CartManager::shared().arrCartItem.empty()) << "the cover changes nothing else";
}

}  // namespace restaurant_menu_view_test
}  // namespace yumbora::testing
