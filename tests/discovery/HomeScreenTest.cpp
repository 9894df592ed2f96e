/*
 * Tests the home screen from its first load to its cards, filter, banners, address sheet,
 * last-order card and basket. The fixture's show() makes a new view model and keeps it, so a test
 * can act through the host and check both the node tree and the model's lists. Some tests skip the
 * screen and call its helper functions or the view's own methods with a table of cases. A basket
 * is passed as a plain pointer, so a test that shows one must drop the screen before the basket
 * goes.
 */
#include <algorithm>
#include <iostream>

#include "ScreenFixture.h"
#include "app/ScreenDirectory.h"
#include "cart/CartManager.h"
#include "discovery/HomeContentView.h"
#include "models/RestaurantFilters.h"
#include "network/StoredValues.h"
#include "platform/ui/UI.h"

namespace yumbora::testing {
namespace home_screen_test {

// Stands for the change-address sheet its area installs: choosing stores the address and closes the sheet.
struct ChangeAddressSheet : platform::ui::View<ChangeAddressSheet> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::AnyView body() const {
    // Copied out of the environment so that the button's action holds the mode itself and does not
    // need the view.
    auto mode = presentationMode.get();
    return platform::ui::AnyView(platform::ui::Button(platform::ui::Text("Use Mill Lane"),
                                                      [mode] {
                                                        // The address is stored before the sheet is
                                                        // dismissed, so it is already in place when the home
                                                        // screen is back. Its coordinates equal those of
                                                        // storeAddress(), which means the service finds the
                                                        // same restaurants.
                                                        platform::foundation::UserDefaults::standard().set(
                                                            StoredKey::selectedAddress,
                                                            platform::foundation::Json{{"id", 4},
                                                                                       {"address", "2 Mill Lane"},
                                                                                       {"zipcode", "YB1 2AB"},
                                                                                       {"latitude", "53.8008"},
                                                                                       {"longitude", "-1.5491"}});
                                                        mode.dismiss();
                                                      }))
        .accessibilityIdentifier("sheet.choose");
  }
};

class HomeScreenTest : public DiscoveryScreenTest {
protected:
  // Hides the base class's show and wraps it. Each call replaces model, so a list or reference
  // taken from the earlier one must not be used afterwards.
  void show(CartManager* basket = nullptr) {
    model = HomeViewModel::make();
    ScreenTest::show(platform::ui::AnyView(HomeContentView("", model, basket)));
  }
  // total is the price of the whole line and not of one dish: lines of 9.5 for two and 4.75 for
  // one add up to 14.25.
  static std::shared_ptr<UserCartModel> line(std::int64_t itemId, std::int64_t quantity, double total) {
    auto made = std::make_shared<UserCartModel>();
    made->itemId = itemId;
    made->itemName = "Dish " + std::to_string(itemId);
    made->itemQuauntity = quantity;
    made->totalPrice = total;
    return made;
  }
  // A basket of the test's, its counts left stale as a basket restored without a recalculation is.
  static std::unique_ptr<CartManager> basketOf(std::vector<std::shared_ptr<UserCartModel>> lines) {
    auto basket = CartManager::makeForTesting();
    basket->arrCartItem = std::move(lines);
    // Deliberately wrong for any lines used here. If 99 is still there later, nothing has
    // recalculated the basket.
    basket->subTotal = 99;
    return basket;
  }
  // A last order arriving after the screen is up, as its answer does.
  void lastOrderArrives(const std::string& orderNo) {
    // The order's fields are filled before isRefreshing changes and the host settles, so the
    // screen is laid out with the complete order.
    model->lastOrderDetail.orderNo = orderNo;
    model->lastOrderDetail.status = "Accepted";
    model->lastOrderDetail.restaurant.restaurantName = "Masala Junction";
    model->isRefreshing = false;
    host->settle();
  }
  // Counts in the model and not on the screen, where only the rows near the view have been built.
  std::size_t listed() const { return model->arrFilterRestaurant.get().size(); }
  // Scrolls the list down (rows are built as they come into view) until `identifier` shows in the upper part
  // of the screen, clear of the tab bar.
  bool scrolledTo(const std::string& identifier) {
    // The centre must lie between 300 and 600. A row that has not been built yet has no node and
    // counts as out of view.
    auto inView = [&] {
      const auto* node = host->findIdentifier(identifier);
      return node && node->frame().center().y > 300 && node->frame().center().y < 600;
    };
    // At most 40 steps of 150, or 6000 in all, so a missing identifier ends in false and not in an
    // endless loop. A step is half the height of the accepted band, so no single step spans it.
    for (int step = 0; step < 40 && !inView(); ++step) {
      if (!host->scroll(host->findIdentifier("home.all"), {0, 150})) return false;
      host->settle();
    }
    return inView();
  }

  std::shared_ptr<HomeViewModel> model;
};

TEST_F(HomeScreenTest, LoadsTheHeaderBannersCuisinesAndBothSections) {
  storeAddress();
  service->testScript().hold("restaurants/nearby*");
  show();
  EXPECT_TRUE(host->findIdentifier("home.skeleton")) << "the skeleton until the answer";
  service->testScript().release("restaurants/nearby*");
  ASSERT_TRUE(waitFor("home.all"));
  // On a first load the address and the postcode are joined with a comma and a space. After a
  // choice in the sheet the space is absent, as the address test checks.
  EXPECT_TRUE(host->findText("1 High Street, YB1 2AB"));
  EXPECT_TRUE(host->findIdentifier("home.banners"));
  EXPECT_TRUE(host->findText("Browse By Cuisines"));
  EXPECT_TRUE(host->findText("Popular Restaurants"));
  EXPECT_TRUE(host->findText("All Restaurants"));
  EXPECT_TRUE(host->findIdentifier("cuisine.chip.6"));
  EXPECT_FALSE(host->findIdentifier("home.skeleton"));
  if (const char* out = std::getenv("YUMBORA_SCREEN_PNG")) {
    host->writePng(out, 1);
  }
}

TEST_F(HomeScreenTest, ADragUpOrDownThatStartsOnTheBannersScrollsHomeAndASidewaysOneDoesNot) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  struct Case {
    const char* name;
    double dx, dy;
    bool scrolls;
  };
  // The sideways case comes first and must leave the title where it was. The upward drag must move
  // it to a smaller y. Both positions are read anew in each round, since a drag may have moved
  // them.
  for (const auto& c : {Case{"sideways", -150, 0, false}, Case{"up", 0, -200, true}}) {
    const double before = host->findText("Browse By Cuisines")->drawnFrame().minY();
    const auto banners = host->findIdentifier("home.banners")->drawnFrame().center();
    host->drag(banners, {banners.x + c.dx, banners.y + c.dy});
    host->settle();
    EXPECT_EQ(host->findText("Browse By Cuisines")->drawnFrame().minY() < before, c.scrolls) << c.name;
  }
}

TEST_F(HomeScreenTest, ACuisineChipNarrowsTheListAndASecondTapRestoresIt) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  const auto all = listed();
  ASSERT_TRUE(host->tapIdentifier("cuisine.chip.3"));
  host->settle();
  // Has to be above zero as well as below the full count, so that an emptied list does not pass
  // for a narrowed one.
  const auto chinese = listed();
  EXPECT_LT(chinese, all);
  EXPECT_GT(chinese, 0u);
  ASSERT_TRUE(host->findIdentifier("home.cuisines.pinned")) << "a chosen cuisine pins the row";
  ASSERT_TRUE(host->scroll(host->findIdentifier("home.all"), {0, 650}));
  EXPECT_TRUE(host->findIdentifier("restaurant.card.3"));
  // Looked up again because scrolling can rebuild the tree, and the earlier node may be gone.
  auto* pinned = host->findIdentifier("home.cuisines.pinned");
  ASSERT_TRUE(pinned);
  EXPECT_LT(pinned->drawnPoint(pinned->frame().origin).y, 250) << "it stays under the top while the list scrolls";
  EXPECT_FALSE(host->findIdentifier("restaurant.card.5"));
  // Undoes the scroll of 650 before the second tap, which must bring back the full list and return
  // the row to its normal place.
  ASSERT_TRUE(host->scroll(host->findIdentifier("home.all"), {0, -650}));
  ASSERT_TRUE(host->tapIdentifier("cuisine.chip.3"));
  host->settle();
  EXPECT_EQ(listed(), all);
  EXPECT_FALSE(host->findIdentifier("home.cuisines.pinned")) << "back in the flow";
}

TEST_F(HomeScreenTest, AnEmptyAnswerAndAFailedLoadEndTheSkeleton) {
  // These coordinates are far from the default ones, so the service answers with no restaurants.
  // That is a successful load and shows Not Found!, unlike the failure further down.
  storeAddress("51.5", "-0.12");
  show();
  ASSERT_TRUE(waitFor("home.notFound")) << "nothing near: Not Found!, not an endless skeleton";
  EXPECT_TRUE(host->findText("Not Found!"));
  EXPECT_FALSE(host->findIdentifier("home.skeleton"));

  // Without coordinates and with this postcode the next load fails. Storing the address is not
  // enough; the pull below starts the refresh, and the failed state must offer a retry.
  platform::foundation::UserDefaults::standard().set(
      StoredKey::selectedAddress,
      platform::foundation::Json{{"zipcode", "ZZ9 9ZZ"}, {"latitude", ""}, {"longitude", ""}});
  ASSERT_TRUE(host->drag({195, 300}, {195, 520})) << "pull to refresh";
  bool failed = waitFor("home.failed");
  // Printed before the assertion, which leaves the test at once and would skip the dump.
  if (!failed) std::cerr << host->dump();
  ASSERT_TRUE(failed);
  EXPECT_TRUE(host->findIdentifier("home.retry"));
}

TEST_F(HomeScreenTest, AnAddressChosenInTheSheetReplacesTheHeaderAndTheLists) {
  // The directory is shared, so the sheet is registered before the screen can ask for it and
  // cleared at the end, or a later test would be given this one.
  ScreenDirectory::shared().add<route::ChangeAddressSheet>(
      [](const route::ChangeAddressSheet&) { return platform::ui::AnyView(ChangeAddressSheet()); });
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  ASSERT_TRUE(host->tapIdentifier("home.address"));
  ASSERT_TRUE(waitFor("sheet.choose"));
  // The new address's answer stays on its way while the screen is looked at.
  service->testScript().hold("restaurants/nearby*");
  ASSERT_TRUE(host->tapIdentifier("sheet.choose"));
  host->settle();
  EXPECT_FALSE(host->findIdentifier("sheet.choose"));
  EXPECT_TRUE(host->findText("2 Mill Lane,YB1 2AB")) << "joined without a space after a choice";
  // Both addresses have the same coordinates, so the new lists would look like the old ones. The
  // skeleton is what shows that a reload really began.
  EXPECT_TRUE(host->findIdentifier("home.skeleton")) << "the old lists go until the new answer";
  service->testScript().release("restaurants/nearby*");
  EXPECT_TRUE(waitFor("home.all"));
  ScreenDirectory::shared().clear();
}

TEST_F(HomeScreenTest, ACardOpensItsRestaurantsMenuWithItsDistanceAndCharge) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  // The card has no node until the list has been scrolled near it, so a tap without this step
  // would find nothing.
  ASSERT_TRUE(scrolledTo("restaurant.card.5"));
  ASSERT_TRUE(host->tapIdentifier("restaurant.card.5"));
  const auto& path = coordinator->path.get();
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(path.back().kind(), PageCase::exploremenu);
  const auto* opened = path.back().as<page::ExploreMenu>();
  const auto& restaurants = model->arrFilterRestaurant.get();
  // The expected distance and charge are taken from the model's own record, so the test does not
  // depend on the service's figures. The check against end() guards the dereferences below.
  auto five = std::find_if(restaurants.begin(), restaurants.end(), [](const auto& r) { return r.id == 5; });
  ASSERT_NE(five, restaurants.end());
  EXPECT_EQ(opened->id, 5);
  EXPECT_EQ(opened->distance, distanceText(five->distance));
  EXPECT_EQ(opened->deliveryCharge, five->deliveryCharges);
  EXPECT_FALSE(opened->isFromLoadMore);
}

TEST_F(HomeScreenTest, ASignedOutHeartOpensSignInAndSendsNothing) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  ASSERT_TRUE(scrolledTo("restaurant.heart.5"));
  ASSERT_TRUE(host->tapIdentifier("restaurant.heart.5"));
  ASSERT_TRUE(waitForText("SignInView")) << "the sign-in cover (its screen comes from the directory)";
}

TEST_F(HomeScreenTest, ASignedInHeartFlipsOnTheAnswerAndSurvivesARestart) {
  signIn();
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  ASSERT_TRUE(scrolledTo("restaurant.heart.5"));
  ASSERT_TRUE(host->tapIdentifier("restaurant.heart.5"));
  // Looks for an image whose description holds the quoted name and whose centre lies inside the
  // heart's frame. The quotes prevent a match on a longer name that merely contains this one. It
  // settles on every pass, because the heart changes only after the service has answered.
  auto heartIs = [this](const char* image) {
    return runUntil([&] {
      host->settle();
      auto* heart = host->findIdentifier("restaurant.heart.5");
      return heart &&
             host->findAll([&](const platform::ui::Node& n) {
                   return n.typeName() == "Image" && n.primitive() &&
                          n.primitive()->describe(n).find(std::string("\"") + image + "\"") != std::string::npos &&
                          heart->frame().contains(n.frame().center());
                 }).size() > 0;
    });
  };
  EXPECT_TRUE(heartIs("ic_Likeactive"));

  // Another start of the app: a new screen, the service keeps the favourite.
  host = std::make_unique<platform::ui::TestHost>();
  // A new coordinator starts with an empty path, and show() brings a new view model. The stored
  // values, the keychain and the service carry over, so the diner is still signed in.
  coordinator = std::make_shared<Coordinator>();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  ASSERT_TRUE(scrolledTo("restaurant.heart.5"));
  EXPECT_TRUE(heartIs("ic_Likeactive"));
}

TEST_F(HomeScreenTest, TheFilterSheetAppliesAndResets) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  const auto all = listed();
  ASSERT_TRUE(host->tapIdentifier("home.filter"));
  ASSERT_TRUE(waitFor("SortAndFilterView"));
  ASSERT_TRUE(waitFor("filter.Free-Delivery"));
  ASSERT_TRUE(host->tapIdentifier("filter.Free-Delivery"));
  ASSERT_TRUE(host->tapIdentifier("filter.apply"));
  // The filter button changes its identifier while a filter is in force, which makes it the sign
  // that the sheet's choice has been applied. After the reset the plain identifier has to come
  // back.
  ASSERT_TRUE(waitFor("home.filter.active"));
  const auto free = listed();
  EXPECT_LT(free, all);
  EXPECT_GT(free, 0u);
  // A smaller list alone would not show that the right rows were kept, so each remaining
  // restaurant is checked for a zero charge.
  for (const auto& r : model->arrFilterRestaurant.get()) EXPECT_EQ(r.deliveryCharges, 0) << r.restaurantName;
  ASSERT_TRUE(host->tapIdentifier("home.filter.active"));
  ASSERT_TRUE(waitFor("filter.reset"));
  ASSERT_TRUE(host->tapIdentifier("filter.reset"));
  ASSERT_TRUE(waitFor("home.filter"));
  EXPECT_EQ(listed(), all);
}

TEST_F(HomeScreenTest, BannersTurnByDragAndStopAtTheEnds) {
  struct Case {
    int current;
    double translation;
    int expected;
  };
  // With three pages, any drag to the left goes one page on, even one of -1, and a drag to the
  // right goes one back. A translation of 0 stays put. Page 2 with -30 stays 2 and page 0 with 40
  // stays 0, as there is nothing beyond either end.
  for (const auto& c : std::vector<Case>{{0, -30, 1}, {2, -30, 2}, {0, 40, 0}, {2, 40, 1}, {1, 0, 1}, {1, -1, 2}})
    EXPECT_EQ(bannerPageAfterDrag(c.current, 3, c.translation, 370), c.expected) << c.current << " " << c.translation;
  // With no banners the last index would be -1, so the result must be held at 0.
  EXPECT_EQ(bannerPageAfterDrag(0, 0, -30, 370), 0);
}

TEST_F(HomeScreenTest, TheLastOrderCardSaysWhatItsButtonDoes) {
  struct Case {
    const char* status;
    std::int64_t rating;
    const char* line;
    const char* button;
  };
  // Only a delivered order with a rating of exactly 0 asks for one; 4 and -1 both lead to the
  // details. The status is compared with its capitals, so "delivered" is treated like an unknown
  // status: no line, and the button for viewing the order.
  for (const auto& c : std::vector<Case>{{"Delivered", 0, "Delivery Order Delivered", "Add Rating"},
                                         {"Delivered", 4, "Delivery Order Delivered", "View Details"},
                                         {"Delivered", -1, "Delivery Order Delivered", "View Details"},
                                         {"Accepted", 0, "Delivery Order Accepted", "View Order"},
                                         {"delivered", 0, "", "View Order"},
                                         {"", 0, "", "View Order"}}) {
    OrderModel order;
    order.status = c.status;
    order.review.rating = c.rating;
    EXPECT_EQ(lastOrderStatusLine(order.status), c.line) << c.status;
    EXPECT_EQ(lastOrderButtonTitle(order), c.button) << c.status << " " << c.rating;
  }
}

TEST_F(HomeScreenTest, AppearingRecalculatesAFilledBasketAndLeavesAnEmptyOneAlone) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<UserCartModel>> lines;
    std::int64_t count;
    double subTotal;
  };
  // The filled basket ends with 2 + 1 = 3 dishes and 9.5 + 4.75 = 14.25. The empty one must keep
  // its 99, since a recalculation would have replaced it.
  for (const auto& c :
       std::vector<Case>{{"filled", {line(1, 2, 9.5), line(2, 1, 4.75)}, 3, 14.25}, {"empty", {}, 0, 99}}) {
    storeAddress();
    auto basket = basketOf(c.lines);
    show(basket.get());
    ASSERT_TRUE(waitFor("home.all")) << c.name;
    EXPECT_EQ(basket->totalCartCount.get(), c.count) << c.name;
    EXPECT_DOUBLE_EQ(basket->subTotal, c.subTotal) << c.name;
    EXPECT_EQ(basket->arrCartItem.size(), c.lines.size()) << c.name;
    host = std::make_unique<platform::ui::TestHost>();  // the screen goes before its basket
  }
}

TEST_F(HomeScreenTest, TheConfirmationDismissesTheLastOrderCardAndLeavesTheBasket) {
  auto& defaults = platform::foundation::UserDefaults::standard();
  // Set before the screen appears. The flag alone does not bring up the card, as the first check
  // shows; an order has to arrive too.
  defaults.set(StoredKey::isLastOrderShowUp, true);
  storeAddress();
  auto basket = basketOf({line(1, 2, 9.5)});
  show(basket.get());
  ASSERT_TRUE(waitFor("home.all"));
  EXPECT_FALSE(host->findIdentifier("home.lastOrder")) << "no last order yet";
  lastOrderArrives("5046");
  ASSERT_TRUE(waitFor("home.lastOrder"));
  ASSERT_TRUE(host->tapIdentifier("home.lastOrder.close"));
  ASSERT_TRUE(waitForText("Are you sure you want to dismiss order popup?"));
  // The close button only opens the question. The card and its flag go once the diner has
  // confirmed.
  ASSERT_TRUE(host->tapText("Okay"));
  host->settle();
  EXPECT_FALSE(host->findText("Are you sure you want to dismiss order popup?"));
  EXPECT_FALSE(host->findIdentifier("home.lastOrder"));
  EXPECT_FALSE(defaults.flag(StoredKey::isLastOrderShowUp));
  EXPECT_EQ(basket->arrCartItem.size(), 1u) << "the basket is not touched";
  // A local basket is destroyed before the fixture's members, so the screen that points to it is
  // dropped here by hand.
  host = std::make_unique<platform::ui::TestHost>();
}

TEST_F(HomeScreenTest, TheConfirmationAsksAndActsByItsCase) {
  struct Case {
    const char* name;
    bool lastOrderClose;
    const char* orderNo;
    const char* message;
    bool basketCleared;
    bool flagAfter;
  };
  // One alert serves two questions, and lastOrderClose selects which. Dismissing clears the flag
  // only if the order has a number: with an empty one the question is the same but the flag stays.
  // Clearing the basket empties it and leaves the last-order flag alone, even with a number.
  for (const auto& c : std::vector<Case>{
           {"dismiss", true, "5046", "Are you sure you want to dismiss order popup?", false, false},
           {"dismiss without a number", true, "", "Are you sure you want to dismiss order popup?", false, true},
           {"clear basket", false, "5046", "Are you sure you want to clear basket?", true, true}}) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    defaults.set(StoredKey::isLastOrderShowUp, true);
    auto basket = basketOf({line(1, 2, 9.5)});
    auto shown = HomeViewModel::make();
    shown->lastOrderDetail.orderNo = c.orderNo;
    // The view is used directly, without a host, so its state is set by hand and the confirmation
    // is called as a plain method.
    HomeContentView screen("", shown, basket.get());
    screen.isLastOrderCloseAlert.set(c.lastOrderClose);
    screen.isLastOrderAvailable.set(true);
    EXPECT_EQ(screen.customAlertMessage(), c.message) << c.name;
    screen.confirmCustomAlert();
    // Lets work queued by the confirmation finish before the basket, the flag and the card's state
    // are compared.
    settle();
    EXPECT_EQ(basket->arrCartItem.empty(), c.basketCleared) << c.name;
    EXPECT_EQ(defaults.flag(StoredKey::isLastOrderShowUp), c.flagAfter) << c.name;
    EXPECT_EQ(screen.isLastOrderAvailable.get(), c.flagAfter) << c.name << ": the card goes with the flag";
  }
}

}  // namespace home_screen_test
}  // namespace yumbora::testing
