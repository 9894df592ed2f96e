/*
 * Finds the key window's tab bars and slides them off or onto the screen. Both public calls post
 * one closure to the main run loop, which collects the bars and then applies `hide` or `show` to
 * each. No state is kept between calls: a bar's hidden flag and its vertical position tell what
 * has been done to it.
 */
#include "ui/TabBarOperations.h"

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Animation.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/TabBar.h"
#include "platform/ui/uikit/Window.h"

namespace yumbora {

namespace {

using platform::ui::uikit::TabBar;
using platform::ui::uikit::View;
using platform::ui::uikit::ViewController;

constexpr double kFadeSeconds = 0.8;
constexpr double kSlideSeconds = 0.6;
constexpr double kHiddenDrop = 200;

double screenHeight() { return platform::ui::uikit::Screen::main().bounds.height(); }
// Serves as both the slide's destination and the mark of a bar on its way out, so hide and show
// must both take it from here. A screen 800 points high gives 1000.
double hiddenY() { return screenHeight() + kHiddenDrop; }

void moveTo(TabBar& bar, double y) {
  platform::ui::Rect frame = bar.frame();
  frame.origin.y = y;
  bar.setFrame(frame);
}

void collectTabBars(const std::shared_ptr<View>& top, std::vector<std::shared_ptr<TabBar>>& bars) {
  // The top view is tested itself as well as its subviews, since a controller's own view may be
  // the bar.
  if (auto bar = std::dynamic_pointer_cast<TabBar>(top)) bars.push_back(bar);
  for (auto& view : top->allSubviews())
    if (auto bar = std::dynamic_pointer_cast<TabBar>(view)) bars.push_back(bar);
}

// The tab bars among the key window's views: its root controller's and every presentation's over it.
std::vector<std::shared_ptr<TabBar>> keyWindowTabBars() {
  std::vector<std::shared_ptr<TabBar>> bars;
  auto* window = platform::ui::uikit::Application::shared().keyWindow();
  if (!window || !window->rootViewController()) return bars;
  ViewController& root = *window->rootViewController();
  std::vector<ViewController*> controllers{&root};
  for (ViewController* presented : window->presentationHost().stack(root)) controllers.push_back(presented);
  // Controllers whose view is not loaded are skipped, as they have no bar on screen to move.
  for (ViewController* controller : controllers)
    if (controller->isViewLoaded()) collectTabBars(controller->viewPointer(), bars);
  return bars;
}

// A bar still sliding out is not yet marked hidden, so a second animated hide runs the animations
// again towards the same place.
void hide(const std::shared_ptr<TabBar>& bar, bool animated) {
  if (bar->isHidden()) return;
  const double target = hiddenY();
  if (!animated) {
    moveTo(*bar, target);
    bar->setHidden(true);
    return;
  }
  platform::ui::uikit::animate(kFadeSeconds, [bar] { bar->setAlpha(0); });
  // Held weakly so that the completion does not keep the bar alive by itself.
  std::weak_ptr<TabBar> weak = bar;
  platform::ui::uikit::animate(
      kSlideSeconds, [bar, target] { moveTo(*bar, target); },
      [weak, target](bool) {
        // A show that came while the bar was sliding away has moved it back; it stays shown.
        if (auto slid = weak.lock(); slid && slid->frame().minY() == target) slid->setHidden(true);
      });
}

void show(const std::shared_ptr<TabBar>& bar, bool animated) {
  // The hidden flag is set only when an animated hide ends, so position is what reveals a bar
  // still on its way out. Without this test a show during the slide would return early and the bar
  // would vanish.
  const bool slidingAway = bar->frame().minY() == hiddenY();
  if (!bar->isHidden() && !slidingAway) return;
  // The bar's bottom edge meets the screen's: height 800 with a bar of 80 gives 720.
  const double target = screenHeight() - bar->frame().height();
  if (!animated) {
    moveTo(*bar, target);
    bar->setHidden(false);
    // An animated hide left the bar transparent; shown at once it must be seen at once too.
    bar->setAlpha(1);
    return;
  }
  // The bar is unhidden, placed just below the screen and made transparent before animating, so
  // that the slide and fade start from a known state even if a hide was cut short.
  bar->setHidden(false);
  moveTo(*bar, screenHeight());
  bar->setAlpha(0);
  platform::ui::uikit::animate(kFadeSeconds, [bar] { bar->setAlpha(1); });
  platform::ui::uikit::animate(kSlideSeconds, [bar, target] { moveTo(*bar, target); });
}

template <class Change>
void forEachTabBarOnMainQueue(bool animated, Change change) {
  // The bars are collected inside the posted closure, so the windows and presentations of that
  // moment count.
  platform::foundation::RunLoop::main().post([animated, change] {
    for (auto& bar : keyWindowTabBars()) change(bar, animated);
  });
}

}  // namespace

void hideTabBar(bool animated) { forEachTabBarOnMainQueue(animated, hide); }

void showTabBar(bool animated) { forEachTabBarOnMainQueue(animated, show); }

}  // namespace yumbora
