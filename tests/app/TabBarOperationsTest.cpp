/*
 * Checks how hideTabBar and showTabBar move, fade and hide the tab bars of the key window. Neither
 * call acts at once: the work is queued on the main run loop, so the tests make a call, run the
 * loop, and only then read the bar's hidden flag, frame and alpha. The fixture supplies one key
 * window with one bar, and its clock is virtual, so a test can stop partway through a slide. The
 * cases cover plain and animated changes, a show that interrupts a hide, bars in presented
 * controllers, and windows that are not key or have nothing to change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/TabBar.h"
#include "platform/ui/uikit/Window.h"
#include "ui/TabBarOperations.h"

namespace yumbora {
namespace tab_bar_operations_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;
using platform::ui::Rect;
using namespace platform::ui::uikit;

const double kScreenHeight = Screen::main().bounds.height();
const double kScreenWidth = Screen::main().bounds.width();
constexpr double kBarHeight = 83;
const double kShownY = kScreenHeight - kBarHeight;
// Puts the bar's top 200 points below the screen's bottom edge. On a screen 800 high the 83-point
// bar is shown at 717 and hidden at 1000, so none of it is left on screen.
const double kHiddenY = kScreenHeight + 200;

// A key window whose root screen has a tab bar along the bottom, inside a container view.
struct TabShell : ::testing::Test {
  void SetUp() override {
    // The timing checks, such as 590 ms and then 10 ms more, need a clock that moves only as far
    // as the test tells it.
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
    window = std::make_unique<Window>();
    root = std::make_shared<ViewController>();
    auto container = make<View>(Screen::main().bounds);
    bar = make<TabBar>(Rect{{0, kShownY}, {kScreenWidth, kBarHeight}});
    container->addSubview(bar);
    root->view().addSubview(container);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // The run loop is shared by the tests, so queued changes and slides still under way are run
    // out here, before the window they act on goes away.
    RunLoop::main().runFor(2s);
    window.reset();
  }

  std::unique_ptr<Window> window;
  std::shared_ptr<ViewController> root;
  // Held here as well as by the view tree, so a test can still read the bar after taking it out of
  // its superview.
  std::shared_ptr<TabBar> bar;
};

TEST_F(TabShell, WithoutAnimationTheBarMovesAndChangesAtOnceOnTheNextMainQueueTurn) {
  hideTabBar(false);
  EXPECT_FALSE(bar->isHidden()) << "the change waits for the main queue";
  EXPECT_EQ(bar->frame().minY(), kShownY);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->frame().minY(), kHiddenY);
  EXPECT_EQ(bar->alpha(), 1);

  showTabBar(false);
  EXPECT_TRUE(bar->isHidden());
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->frame(), (Rect{{0, kShownY}, {kScreenWidth, kBarHeight}}));
}

TEST_F(TabShell, AnimatedHideFadesAndSlidesAwayAndIsMarkedHiddenWhenTheSlideEnds) {
  hideTabBar(true);
  RunLoop::main().runUntilIdle();
  // Alpha and frame already hold their final values when the slide starts. Only the hidden flag
  // waits for its end, which is why it tells the two states apart.
  EXPECT_EQ(bar->alpha(), 0);
  EXPECT_EQ(bar->frame().minY(), kHiddenY);
  EXPECT_FALSE(bar->isHidden());
  // The slide lasts 600 ms: the bar is not yet hidden at 590 ms and is hidden after 10 ms more.
  RunLoop::main().runFor(590ms);
  EXPECT_FALSE(bar->isHidden());
  RunLoop::main().runFor(10ms);
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(TabShell, AnimatedShowBringsAHiddenBarBackToTheBottomEdgeFullyOpaque) {
  hideTabBar(true);
  // One second outlasts the 600 ms slide, so the show starts from a bar that is really hidden.
  RunLoop::main().runFor(1s);
  ASSERT_TRUE(bar->isHidden());
  showTabBar(true);
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->frame().minY(), kShownY);
  EXPECT_EQ(bar->alpha(), 1);
}

TEST_F(TabShell, ShowingAtOnceAfterAnAnimatedHideMakesTheBarVisibleAgain) {
  hideTabBar(true);
  RunLoop::main().runFor(1s);
  // The animated hide left alpha at 0, so the show without animation has to restore alpha as well
  // as the frame and the flag. The hit test then confirms it, since UIKit-style hit testing passes
  // over hidden and transparent views.
  showTabBar(false);
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->alpha(), 1) << "a shown bar left transparent could be neither seen nor tapped";
  EXPECT_EQ(window->rootViewController()->view().hitTest({10, kShownY + 10}), bar.get());
}

TEST_F(TabShell, ABarAlreadyInTheAskedForStateStaysAsItIs) {
  // 500 is neither the shown nor the hidden position, so a needless move would be noticed. The
  // state is judged by the hidden flag and not by where the bar is; the second half does the same
  // with a hidden bar at 10.
  bar->setFrame({{0, 500}, {kScreenWidth, kBarHeight}});
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    showTabBar(animated);
    RunLoop::main().runFor(1s);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->frame().minY(), 500) << "a shown bar stays where it is";
  }
  hideTabBar(false);
  RunLoop::main().runUntilIdle();
  bar->setFrame({{0, 10}, {kScreenWidth, kBarHeight}});
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated);
    hideTabBar(animated);
    RunLoop::main().runFor(1s);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->frame().minY(), 10);
  }
}

TEST_F(TabShell, AShowDuringTheHideSlideWinsOverTheSlidesEnd) {
  hideTabBar(true);
  // Halfway through the 600 ms slide. The second that follows runs past the moment when the hide
  // would have ended, and that end must not mark the bar hidden again.
  RunLoop::main().runFor(300ms);
  showTabBar(true);
  RunLoop::main().runFor(1s);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->frame().minY(), kShownY);
  EXPECT_EQ(bar->alpha(), 1);
}

TEST_F(TabShell, EveryTabBarOfTheKeyWindowChangesPresentationsIncluded) {
  auto sheet = std::make_shared<ViewController>();
  auto sheetBar = make<TabBar>(Rect{{0, kShownY}, {kScreenWidth, kBarHeight}});
  sheet->view().addSubview(sheetBar);
  // The key window now has one bar under its root and one under the presented controller, and a
  // single call must reach both.
  root->present(sheet, false);
  hideTabBar(false);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(sheetBar->isHidden());
}

TEST_F(TabShell, NothingChangesWithoutAKeyWindow) {
  window->resignKey();
  hideTabBar(false);
  RunLoop::main().runUntilIdle();
  EXPECT_FALSE(bar->isHidden());

  // Another window is key: its bars change, this one's do not.
  Window other;
  auto otherRoot = std::make_shared<ViewController>();
  auto otherBar = make<TabBar>(Rect{{0, kShownY}, {kScreenWidth, kBarHeight}});
  otherRoot->view().addSubview(otherBar);
  other.setRootViewController(otherRoot);
  other.makeKeyAndVisible();
  hideTabBar(false);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(otherBar->isHidden());
  EXPECT_FALSE(bar->isHidden());
}

TEST_F(TabShell, AWindowWithoutTabBarsOrRootIsLeftAlone) {
  // The bar can no longer be found from the window, so neither call may touch it. The last hide,
  // with no root controller at all, has only to return without failing.
  bar->removeFromSuperview();
  hideTabBar(true);
  showTabBar(false);
  RunLoop::main().runFor(1s);
  EXPECT_FALSE(bar->isHidden());
  window->setRootViewController(nullptr);
  hideTabBar(false);
  RunLoop::main().runUntilIdle();
}

}  // namespace tab_bar_operations_test
}  // namespace yumbora
