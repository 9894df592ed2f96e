// The four-tab shell and its curved bar: selection, the signed-out account tap, the basket page, the notch.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/Coordinator.h"
#include "app/CurvedTabBar.h"
#include "app/ExploreEnvermentObject.h"
#include "app/MainView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace tab_shell_test {

using platform::ui::AnyView;
using platform::ui::Rect;
using testing::AppShell;

// Shows the tab shell by itself, without going through the app's launch. The coordinator and the
// explore object are kept here, so a test reads and drives the same ones that the views receive.
struct Shell : AppShell {
  std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>();
  std::shared_ptr<ExploreEnvermentObject> explore = std::make_shared<ExploreEnvermentObject>();

  void showShell() {
    host->show(controllers->root(AnyView(MainView{}).environmentObject(coordinator).environmentObject(explore)));
  }
  bool tapTab(const std::string& tab) { return host->tapIdentifier("tab." + tab); }
  double cellMinX(const std::string& tab) {
    auto* cell = host->findIdentifier("tab." + tab);
    // A missing cell gives -1, so looking up an absent tab does not dereference null.
    return cell ? cell->frame().minX() : -1;
  }
};

TEST_F(Shell, StartsOnHomeWithTheNotchAt46AndSwipeBackOff) {
  showShell();
  EXPECT_TRUE(shows("unavailable.HomeContentView"));
  EXPECT_TRUE(shows(notchLabel(46)));
  EXPECT_FALSE(isBackSwipeEnabled);
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(Shell, ATapSelectsTheTabAndSlidesTheNotchToTheCellsLeftEdgeOnTheScreen) {
  showShell();
  // The target is measured from the laid-out cell and not written as a number, so the test holds
  // when the cell widths change.
  const double searchX = cellMinX(TabId::search);
  ASSERT_TRUE(tapTab(TabId::search));
  EXPECT_TRUE(shows("unavailable.ExploreView"));
  // Straight after the tap the selection has changed but the notch is still at its starting place;
  // the slide has only begun.
  EXPECT_TRUE(shows(notchLabel(46)));
  auto& loop = platform::foundation::RunLoop::main();
  EXPECT_EQ(loop.animationsUnderWay(), 1u) << "a settled app waits for the slide";
  // At 175 ms the notch is at neither end. The next 200 ms bring the total to 375 ms, by which
  // time the slide is over and no animation is counted.
  host->advance(std::chrono::milliseconds(175));
  EXPECT_FALSE(shows(notchLabel(46)));
  EXPECT_FALSE(shows(notchLabel(searchX)));
  EXPECT_EQ(loop.animationsUnderWay(), 1u) << "mid-slide";
  host->advance(std::chrono::milliseconds(200));
  EXPECT_TRUE(shows(notchLabel(searchX)));
  EXPECT_EQ(loop.animationsUnderWay(), 0u) << "the slide has ended";
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(Shell, TappingTheSelectedTabChangesNothingButTakesTheNotchFromTheCellAgain) {
  showShell();
  ASSERT_TRUE(shows(notchLabel(46)));
  // Before a tap the notch stands at the fixed 46. A tap on home, although it is already selected,
  // replaces that with the cell's measured left edge.
  const double homeX = cellMinX(TabId::home);
  ASSERT_TRUE(tapTab(TabId::home));
  host->advance(std::chrono::milliseconds(400));
  EXPECT_TRUE(shows("unavailable.HomeContentView"));
  EXPECT_TRUE(shows(notchLabel(homeX)));
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(Shell, TheAccountTabWhileSignedOutSelectsItAndCoversTheShellWithSignIn) {
  showShell();
  ASSERT_TRUE(tapTab(TabId::account));
  // Both views are there at once: the account tab is selected underneath and sign-in lies over it.
  EXPECT_TRUE(shows("unavailable.SignInView"));
  EXPECT_TRUE(shows("unavailable.ProfileViewNew"));
}

TEST_F(Shell, TheAccountTabWhileSignedInOnlySwitchesTabs) {
  // Set before the shell is shown, so the tap already finds a signed-in diner.
  setFlag("is_login", true);
  showShell();
  ASSERT_TRUE(tapTab(TabId::account));
  EXPECT_FALSE(shows("unavailable.SignInView"));
  EXPECT_TRUE(shows("unavailable.ProfileViewNew"));
}

TEST_F(Shell, TheBasketTabPushesOneBasketPageBoundToTheSelectionAndHidesTheBar) {
  showShell();
  ASSERT_TRUE(tapTab(TabId::basket));
  // A copy of the path as it stood after the tap. The page in it still carries the binding to the
  // shell's selection, which is used below.
  const auto pages = coordinator->path.get();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].kind(), PageCase::basketCheckoutView);
  EXPECT_FALSE(shows("tabbar"));
  // The basket page's back action selects home through its binding, which brings the bar back.
  pages[0].as<page::BasketCheckoutView>()->tabs.set(TabId::home);
  host->settle();
  EXPECT_TRUE(shows("tabbar"));
  // Selecting home through the binding brings back the bar but does not pop the page, so the path
  // still holds it.
  EXPECT_EQ(coordinator->path.get().size(), 1u);
}

// The path holds three pages here: the basket page pushed by the tab, the checkout and the order
// confirmation. Returning must clear them all and also move the selection from basket to home,
// since the bar stays hidden while basket is selected.
TEST_F(Shell, ReturningToTheShellFromTheBasketTabsRoadShowsHomeWithTheBar) {
  showShell();
  ASSERT_TRUE(tapTab(TabId::basket));
  coordinator->push(Page::plain(PageCase::checkoutView));
  coordinator->push(Page::orderComfiramationView(8, {}, true));
  host->settle();
  coordinator->returnToTabShell();
  host->settle();
  EXPECT_TRUE(coordinator->path.get().empty());
  EXPECT_TRUE(shows("tabbar"));
  EXPECT_TRUE(shows("unavailable.HomeContentView"));
}

TEST_F(AppShell, TheTabShellRunsTheBasketRestoreTheProgramHandedTheApp) {
  signedInWithAddress();
  int restores = 0;
  // The app is built by hand here so that its launch task can be replaced by a counter; exactly
  // one run is expected by the time the shell is up.
  app = std::make_unique<YumboraApp>(LaunchTasks{.restoreServerBasket = [&] { ++restores; }});
  host->show(controllers->root(app->body()));
  host->advance(std::chrono::milliseconds(2000));
  ASSERT_TRUE(shows("tabbar"));
  EXPECT_EQ(restores, 1);
}

TEST_F(AppShell, ThePushedBasketPageTurnsSwipeBackOnAndItsBackReturnsToTheShell) {
  signedInWithAddress();
  launch();
  ASSERT_TRUE(host->tapIdentifier("tab.ic_tabbasket"));
  EXPECT_TRUE(shows("unavailable.BasketCheckoutView"));
  // Swipe back follows the page on top: on while the basket page is pushed, off again once its
  // back action uncovers the shell.
  EXPECT_TRUE(isBackSwipeEnabled);
  ASSERT_TRUE(host->tapIdentifier("unavailable.back"));
  EXPECT_FALSE(shows("unavailable.BasketCheckoutView"));
  EXPECT_FALSE(isBackSwipeEnabled);
}

// One state of the bar and whether the badge is expected. The badge needs a count of at least 1,
// counting switched on, and a tab other than basket selected.
struct BadgeRow {
  const char* name;
  int count;
  std::string selected;
  bool updates;
  bool shown;
};

class BasketBadge : public AppShell, public ::testing::WithParamInterface<BadgeRow> {};

TEST_P(BasketBadge, ShowsTheCountFromOne) {
  const BadgeRow& row = GetParam();
  CurvedTabBarModel bar;
  bar.tabs = {TabId::home, TabId::search, TabId::basket, TabId::account};
  bar.selectedTab = row.selected;
  bar.basketCount = row.count;
  bar.isUpdateTotalCount = row.updates;
  host->show(CurvedTabBar(bar));
  EXPECT_EQ(shows("tabbar.badge"), row.shown);
  // The number is looked for only when the badge is expected, so 12 must appear as the text "12",
  // while a hidden badge needs no text check.
  if (row.shown) {
    EXPECT_TRUE(showsText(std::to_string(row.count)));
  }
}

// The last two rows both have a count of 3, which would show the badge, and each turns off one
// other condition: the basket tab is selected, or counting is off.
INSTANTIATE_TEST_SUITE_P(Rows, BasketBadge,
                         ::testing::Values(BadgeRow{"empty", 0, TabId::home, true, false},
                                           BadgeRow{"one", 1, TabId::home, true, true},
                                           BadgeRow{"many", 12, TabId::search, true, true},
                                           BadgeRow{"whileBasketSelected", 3, TabId::basket, true, false},
                                           BadgeRow{"countingOff", 3, TabId::home, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The notch value is the middle of the cut. With 100 the cut runs from 70 to 130 along the top
// edge, and its lowest point is at 100, 37.5 down. Element 5 is the curve down to that point and
// element 6 the curve back up.
TEST(CustomShapeTest, CutsAU60WideAnd375DeepOutOfTheTopEdgeAroundTheNotch) {
  const auto path = CustomShape{100}.path(Rect{{0, 0}, {370, 80}});
  ASSERT_EQ(path.elements.size(), 7u);
  EXPECT_EQ(path.elements[4].p1, (platform::ui::Point{70, 0}));
  EXPECT_EQ(path.elements[5].p1, (platform::ui::Point{71, 0}));
  EXPECT_EQ(path.elements[5].p2, (platform::ui::Point{71, 40}));
  EXPECT_EQ(path.elements[5].p3, (platform::ui::Point{100, 37.5}));
  EXPECT_EQ(path.elements[6].p3, (platform::ui::Point{130, 0}));

  // Drawn where the bar is: the whole outline moves with the bar's frame.
  const auto placed = CustomShape{100}.path(Rect{{10, 500}, {370, 80}});
  // The notch is measured from the bar's left edge, so each point shifts by the frame's origin:
  // the far corner is 10 + 370 and 500 + 80, and the lowest point is 10 + 100 and 500 + 37.5.
  EXPECT_EQ(placed.elements[0].p1, (platform::ui::Point{10, 500}));
  EXPECT_EQ(placed.elements[2].p1, (platform::ui::Point{380, 580}));
  EXPECT_EQ(placed.elements[5].p3, (platform::ui::Point{110, 537.5}));
}

}  // namespace tab_shell_test
}  // namespace yumbora
