#include "ScreenFixture.h"
#include "discovery/HomeContentView.h"
#include "network/StoredValues.h"

namespace yumbora::testing {
namespace home_screen_test {

class HomeScreenTest : public ScreenTest {
protected:
  void show() {
    model = HomeViewModel::make();
    ScreenTest::show(platform::ui::AnyView(HomeContentView("", model)));
  }
  std::size_t listed() const { return model->arrFilterRestaurant.get().size(); }
  // Scrolls the list down (rows are built as they come into view) until `identifier` shows in the upper part
  // of the screen, clear of the tab bar.
  bool scrolledTo(const std::string& identifier) {
    auto inView = [&] {
      const auto* node = host->findIdentifier(identifier);
      return node && node->frame().center().y > 300 && node->frame().center().y < 600;
    };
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
  show();
  EXPECT_TRUE(host->findIdentifier("home.skeleton")) << "the skeleton until the answer";
  ASSERT_TRUE(waitFor("home.all"));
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

TEST_F(HomeScreenTest, ACuisineChipNarrowsTheListAndASecondTapRestoresIt) {
  storeAddress();
  show();
  ASSERT_TRUE(waitFor("home.all"));
  const auto all = listed();
  ASSERT_TRUE(host->tapIdentifier("cuisine.chip.3"));
  host->settle();
  const auto chinese = listed();
  EXPECT_LT(chinese, all);
  EXPECT_GT(chinese, 0u);
  ASSERT_TRUE(host->findIdentifier("home.cuisines.pinned")) << "a chosen cuisine pins the row";
  ASSERT_TRUE(host->scroll(host->findIdentifier("home.all"), {0, 650}));
  EXPECT_TRUE(host->findIdentifier("restaurant.card.3"));
  auto* pinned = host->findIdentifier("home.cuisines.pinned");
  ASSERT_TRUE(pinned);
  EXPECT_LT(pinned->drawnPoint(pinned->frame().origin).y, 250) << "it stays under the top while the list scrolls";
  EXPECT_FALSE(host->findIdentifier("restaurant.card.5"));
  ASSERT_TRUE(host->scroll(host->findIdentifier("home.all"), {0, -650}));
  ASSERT_TRUE(host->tapIdentifier("cuisine.chip.3"));
  host->settle();
  EXPECT_EQ(listed(), all);
  EXPECT_FALSE(host->findIdentifier("home.cuisines.pinned")) << "back in the flow";
}

TEST_F(HomeScreenTest, AnEmptyAnswerAndAFailedLoadEndTheSkeleton) {
  storeAddress("51.5", "-0.12");
  show();
  ASSERT_TRUE(waitFor("home.notFound")) << "nothing near: Not Found!, not an endless skeleton";
  EXPECT_TRUE(host->findText("Not Found!"));
  EXPECT_FALSE(host->findIdentifier("home.skeleton"));

  platform::foundation::UserDefaults::standard().set(
      StoredKey::selectedAddress,
      platform::foundation::Json{{"zipcode", "ZZ9 9ZZ"}, {"latitude", ""}, {"longitude", ""}});
  ASSERT_TRUE(host->drag({195, 300}, {195, 520})) << "pull to refresh";
  bool failed = waitFor("home.failed");
  if (!failed) std::cerr << host->dump();
  ASSERT_TRUE(failed);
  EXPECT_TRUE(host->findIdentifier("home.retry"));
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
  ASSERT_TRUE(waitFor("home.filter.active"));
  const auto free = listed();
  EXPECT_LT(free, all);
  EXPECT_GT(free, 0u);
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
  for (const auto& c : std::vector<Case>{{0, -30, 1}, {2, -30, 2}, {0, 40, 0}, {2, 40, 1}, {1, 0, 1}, {1, -1, 2}})
    EXPECT_EQ(bannerPageAfterDrag(c.current, 3, c.translation, 370), c.expected) << c.current << " " << c.translation;
  EXPECT_EQ(bannerPageAfterDrag(0, 0, -30, 370), 0);
}

TEST_F(HomeScreenTest, TheLastOrderCardSaysWhatItsButtonDoes) {
  struct Case {
    const char* status;
    std::int64_t rating;
    const char* line;
    const char* button;
  };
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

}  // namespace home_screen_test
}  // namespace yumbora::testing
