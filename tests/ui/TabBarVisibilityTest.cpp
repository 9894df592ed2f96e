/*
 * Checks the view modifiers that hide or show the app's tab bar when their content appears. Two
 * worlds run side by side: a UIKit key window that owns the bar, and a declarative test window
 * whose content carries the modifier. The tests make that content come and go, then read the bar's
 * hidden flag and frame. The bar rests at the bottom edge of the screen, and hiding also moves it
 * to 200 points below that edge.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/TabBar.h"
#include "platform/ui/uikit/Window.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/TabBarVisibility.h"

namespace yumbora {
namespace tab_bar_visibility_test {

using namespace platform::ui;
using namespace std::chrono_literals;
namespace uikit = platform::ui::uikit;

constexpr double kBarHeight = 83;
const double kScreenHeight = uikit::Screen::main().bounds.height();

// A screen whose content, carrying one of the modifiers, comes and goes with a button.
struct Toggling {
  // Wraps the content in the modifier under test; returning the view unchanged gives a screen
  // without one.
  std::function<AnyView(AnyView)> modified;
  State<bool> shown{true};
  State<int> screen{0};
  AnyView body() const {
    AnyView details = Text(screen.get() == 0 ? "Details" : "More details");
    // The number serves as identity, so "next" replaces the content by a new view that appears
    // afresh, where a mere change of text would not count as an appearance. The buttons capture
    // copies of the State handles, which still write to the screen's own state.
    return VStack({If(shown.get(), modified(details).id(screen.get())), Button("toggle", [s = shown] { s = !s.get(); }),
                   Button("next", [s = screen] { s = s.get() + 1; })});
  }
};

// The app's key window with its tab bar shown along the bottom, beside the declarative test host.
struct TabBarModifiers : ::testing::Test {
  // The window must be key before any content is shown, because the modifiers receive no reference
  // to the bar and act on the app's window.
  void SetUp() override {
    root = std::make_shared<uikit::ViewController>();
    bar = uikit::make<uikit::TabBar>(Rect{{0, kScreenHeight - kBarHeight}, {390, kBarHeight}});
    root->view().addSubview(bar);
    window.setRootViewController(root);
    window.makeKeyAndVisible();
  }
  // Lets running animations finish while the bar and its window still exist.
  void TearDown() override { host.host.advance(2s); }

  void show(std::function<AnyView(AnyView)> modified) { host.show(Toggling{.modified = std::move(modified)}); }
  // Both conditions count, since a bar that is not hidden may still stand below the screen.
  bool barShown() const { return !bar->isHidden() && bar->frame().minY() == kScreenHeight - kBarHeight; }

  testing_support::Window host;
  uikit::Window window;
  std::shared_ptr<uikit::ViewController> root;
  std::shared_ptr<uikit::TabBar> bar;
};

TEST_F(TabBarModifiers, VisibilityIsTheHiddenOrShownModifierAndActsJustAfterAppearing) {
  // Covers the named modifiers and tabBarVisibility with its flag, where true means hidden; each
  // pair must have the same effect, with and without animation.
  struct Case {
    const char* name;
    std::function<AnyView(AnyView)> modified;
    bool hides, animated;
  } cases[] = {
      {"tabBarHidden", [](AnyView v) { return tabBarHidden(v, false); }, true, false},
      {"tabBarVisibility hidden", [](AnyView v) { return tabBarVisibility(v, true, false); }, true, false},
      {"HiddenTabBar animated", [](AnyView v) { return AnyView(HiddenTabBar{.content = v, .animated = true}); }, true,
       true},
      {"tabBarVisibility hidden animated", [](AnyView v) { return tabBarVisibility(v, true, true); }, true, true},
      {"tabBarShown", [](AnyView v) { return tabBarShown(v, false); }, false, false},
      {"tabBarVisibility shown", [](AnyView v) { return tabBarVisibility(v, false, false); }, false, false},
      {"ShowTabBar animated", [](AnyView v) { return AnyView(ShowTabBar{.content = v, .animated = true}); }, false,
       true},
      {"tabBarVisibility shown animated", [](AnyView v) { return tabBarVisibility(v, false, true); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bar starts in the other state.
    bar->setFrame({{0, c.hides ? kScreenHeight - kBarHeight : kScreenHeight + 200}, {390, kBarHeight}});
    // Starting from the opposite state makes each case prove a change. Alpha goes back to 1
    // because an animated hide sets it to 0.
    bar->setHidden(!c.hides);
    bar->setAlpha(1);
    // A new window for each case, so the content really appears; a used one would keep the earlier
    // screen.
    testing_support::Window fresh;
    fresh.show(Toggling{.modified = c.modified});
    // An animated hide sets the hidden flag only at its end, though alpha is already 0.
    if (c.hides && c.animated) {
      EXPECT_FALSE(bar->isHidden()) << "still sliding away";
      EXPECT_EQ(bar->alpha(), 0);
    }
    // Gives the animated cases time to reach their final state; the same wait does no harm to the
    // others.
    fresh.host.advance(600ms);
    EXPECT_EQ(bar->isHidden(), c.hides);
    EXPECT_EQ(barShown(), !c.hides);
  }
}

TEST_F(TabBarModifiers, EveryAppearanceHidesAgainAndLeavingChangesNothing) {
  show([](AnyView v) { return tabBarHidden(v, false); });
  EXPECT_TRUE(bar->isHidden());

  // Something else shows the bar; coming back to the screen hides it again.
  host.host.tapText("toggle");
  EXPECT_TRUE(bar->isHidden()) << "leaving leaves the bar hidden";
  // Plays the part of other code that brings the bar back, with both the flag and the frame at
  // rest.
  bar->setHidden(false);
  bar->setFrame({{0, kScreenHeight - kBarHeight}, {390, kBarHeight}});
  host.host.tapText("toggle");
  EXPECT_TRUE(bar->isHidden());

  // A second hiding screen in a row finds the bar hidden and leaves it so.
  host.host.tapText("next");
  // Makes sure the second screen has really replaced the first, or the checks below would prove
  // nothing.
  ASSERT_NE(host.host.findText("More details"), nullptr);
  EXPECT_TRUE(bar->isHidden());
  // The position is the same as after one hide, so hiding twice does not push the bar further
  // down.
  EXPECT_EQ(bar->frame().minY(), kScreenHeight + 200);
}

TEST_F(TabBarModifiers, TheModifierLeavesTheLayoutAsItIs) {
  // The same screen with and without the modifier, in two windows of equal size, so any difference
  // in the frames comes from the modifier.
  testing_support::Window plain, modified;
  plain.show(Toggling{.modified = [](AnyView v) { return v; }});
  modified.show(Toggling{.modified = [](AnyView v) { return tabBarShown(v, false); }});
  EXPECT_EQ(modified.host.findText("Details")->frame(), plain.host.findText("Details")->frame());
}

}  // namespace tab_bar_visibility_test
}  // namespace yumbora
