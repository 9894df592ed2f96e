/*
 * Drives navigation stacks through TestHost and checks which pages exist, which one is on top,
 * what their bars show and what they log. Most input is button text or drags; some tests also take
 * the Navigation object out of the stack node's state and push or pop on it directly, then settle
 * the host. Covered pages stay in the node tree, so page counts include the root and each page
 * under the top one, and a text that is found need not be on the shown page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/Navigation.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui {
namespace navigation_test {

// A pushed page with a counter of its own, so separate screens show separate state.
struct CounterPage : View<CounterPage> {
  explicit CounterPage(std::string n) : name(std::move(n)) {}
  std::string name;
  // The count belongs to the screen and not to its name: two pages pushed for the same string
  // count their taps apart.
  State<int> taps{0};
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  AnyView body() const {
    // The text joins name and count, as in "Dish 1", so one lookup tells both which page it is and
    // whether its state was kept. The link pushes "Dish" whatever this page is called.
    return VStack(
        {Text(name + " " + std::to_string(taps.get())), Button("Tap " + name, [t = taps] { t.set(t.get() + 1); }),
         Button("Back from " + name, [d = *dismiss] { d(); }), NavigationLink(Text("More"), std::string("Dish"))});
  }
};

// The root prints the length of the path, so finding "depth 0" shows that a pop also reached the
// bound path and not just the pages.
struct Shop : View<Shop> {
  State<std::vector<std::string>> path{};
  // Shared, because the host works on a copy of the view: a test that keeps this pointer can still
  // open and close the gate afterwards.
  std::shared_ptr<bool> gate = std::make_shared<bool>(true);
  AnyView body() const {
    auto p = path;
    return NavigationStack<std::string>(path.binding(),
                                        VStack({Text("Menu"), NavigationLink(Text("Open dish"), std::string("Dish")),
                                                Text("depth " + std::to_string(path->size()))}),
                                        [](const std::string& v) { return AnyView(CounterPage(v)); },
                                        {.isBackSwipeEnabled = [g = gate] { return *g; }});
  }
};

// Counts the pages that describe themselves as "top", which should be one however many pages the
// tree holds.
std::size_t shownPages(TestHost& host) {
  std::size_t top = 0;
  for (Node* page : host.findAllType("NavigationPage"))
    if (page->primitive()->describe(*page) == "top") ++top;
  return top;
}

Node* stackNode(TestHost& host) { return host.findType("NavigationStack"); }

TEST(Navigation, PushingTheSameValueTwiceGivesTwoScreensAndDismissPopsOne) {
  TestHost host(Shop{});
  ASSERT_TRUE(host.tapText("Open dish"));
  ASSERT_TRUE(host.tapText("Tap Dish"));
  EXPECT_NE(host.findText("Dish 1"), nullptr);
  ASSERT_TRUE(host.tapText("More"));
  // The root and two pages of the equal value "Dish".
  EXPECT_EQ(host.findAllType("NavigationPage").size(), 3u);
  EXPECT_EQ(shownPages(host), 1u);
  // The second screen of the equal value has its own state and is the one on top.
  EXPECT_NE(host.findText("Dish 0"), nullptr);
  EXPECT_FALSE(host.tapText("Menu"));

  // Both dish pages hold a button of this name. The tap goes to the upper page's, so one screen is
  // popped and the lower one shows its count of 1 again.
  ASSERT_TRUE(host.tapText("Back from Dish"));
  EXPECT_EQ(host.findAllType("NavigationPage").size(), 2u);
  EXPECT_NE(host.findText("Dish 1"), nullptr) << "the first screen kept its state";
  ASSERT_TRUE(host.tapText("Back from Dish"));
  EXPECT_NE(host.findText("depth 0"), nullptr);
}

// Climbs from the node to the nearest page around it and asks whether that one is on top. A null
// node, or one outside any page, gives false.
bool onTopPage(const Node* node) {
  for (; node; node = node->parent())
    if (node->typeName() == "NavigationPage") return node->primitive()->describe(*node) == "top";
  return false;
}

TEST(Navigation, AFinderPrefersTheShownPageOverTheSameControlOnACoveredOne) {
  TestHost host(Shop{});
  ASSERT_TRUE(host.tapText("Open dish"));
  ASSERT_TRUE(host.tapText("More"));
  ASSERT_EQ(host.findAllType("NavigationPage").size(), 3u);
  Node* found = host.findText("Tap Dish");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(onTopPage(found)) << "the first match in the tree is on the covered page";
  ASSERT_TRUE(host.tapText("Tap Dish"));
  EXPECT_NE(host.findText("Dish 1"), nullptr);
  // A tap that had landed on the covered page would also produce a "Dish 1", so the text's page is
  // checked as well.
  EXPECT_TRUE(onTopPage(host.findText("Dish 1")));
}

TEST(Navigation, PathChangesFromOutsidePushAndPop) {
  struct Screen : View<Screen> {
    State<std::vector<int>> path{};
    AnyView body() const {
      auto p = path;
      return NavigationStack<int>(
          path.binding(),
          VStack({Button("Push three",
                         [p] {
                           // Sets three values in one change, which must give three pages over the
                           // root, hence the four counted below. Home empties the path and leaves
                           // just the root.
                           p.set({1, 2, 3});
                         })}),
          [p](const int& v) {
            return AnyView(VStack({Text("Page " + std::to_string(v)), Button("Home", [p] { p.set({}); })}));
          });
    }
  };
  TestHost host(Screen{});
  host.tapText("Push three");
  EXPECT_NE(host.findText("Page 3"), nullptr);
  EXPECT_EQ(host.findAllType("NavigationPage").size(), 4u);
  host.tapText("Home");
  EXPECT_EQ(host.findAllType("NavigationPage").size(), 1u);
  EXPECT_NE(host.findText("Push three"), nullptr);
}

TEST(Navigation, BackSwipeAsksTheGateAndNeedsTwoScreens) {
  Shop shop;
  // Taken before the view is handed to the host; both sides then read and write the same flag.
  auto gate = shop.gate;
  TestHost host(shop);
  // The swipe starts 5 points from the leading edge and covers 195, enough to go back when the
  // gate allows it.
  Point edge{5, 400}, across{200, 400};
  // One screen: nothing to pop.
  auto nav = *stackNode(host)->primitiveState().find<std::shared_ptr<Navigation>>();
  EXPECT_FALSE(nav->backSwipe());
  host.drag(edge, across);
  EXPECT_NE(host.findText("depth 0"), nullptr);

  host.tapText("Open dish");
  *gate = false;
  // The gate is read when the swipe comes, so turning it off after the page was pushed still
  // refuses this one.
  host.drag(edge, across);
  EXPECT_NE(host.findText("Dish 0"), nullptr) << "refused while the gate is off";
  EXPECT_EQ(nav->screenCount(), 2u);

  *gate = true;
  // The same start with 20 points of travel, with the gate on again, so only the distance can
  // refuse it.
  host.drag(edge, {edge.x + 20, edge.y});
  EXPECT_NE(host.findText("Dish 0"), nullptr) << "too short a swipe";
  host.drag(edge, across);
  EXPECT_NE(host.findText("depth 0"), nullptr);
  EXPECT_EQ(nav->screenCount(), 1u);
}

// The back-swipe strip along the leading edge starts drags only: a tap on a control drawn under it reaches the
// control, as the wheel reaches a list there.
TEST(Navigation, ATapOnTheBackSwipeStripReachesThePage) {
  struct WidePage : View<WidePage> {
    State<int> taps{0};
    AnyView body() const {
      // The coloured button is given a height but no width, so it spreads across the page and
      // reaches under the strip at the leading edge.
      return VStack(
          {Text("Wide " + std::to_string(taps.get())), Button(Color::rgb(1, 0, 0).frame(std::nullopt, 44), [t = taps] {
                                                         t.set(t.get() + 1);
                                                       }).accessibilityIdentifier("wide")});
    }
  };
  struct Stack : View<Stack> {
    // The path starts with one value, so the page is up from the beginning and the drag at the end
    // has something to pop.
    State<std::vector<std::string>> path{std::vector<std::string>{"wide"}};
    AnyView body() const {
      return NavigationStack<std::string>(path.binding(), Text("Root"),
                                          [](const std::string&) { return AnyView(WidePage{}); });
    }
  };
  TestHost host(Stack{});
  Node* wide = host.findIdentifier("wide");
  ASSERT_NE(wide, nullptr);
  // Without this the tap at x = 5 could miss the control and the test would say nothing about the
  // strip.
  ASSERT_LT(wide->drawnFrame().minX(), 10);
  EXPECT_TRUE(host.tap(Point{5, wide->drawnFrame().midY()}));
  EXPECT_NE(host.findText("Wide 1"), nullptr);
  host.drag({5, 400}, {200, 400});
  EXPECT_NE(host.findText("Root"), nullptr) << "a drag from the strip still goes back";
}

TEST(Navigation, ValueLessAndIsActiveLinks) {
  struct Screen : View<Screen> {
    State<bool> active{false};
    AnyView body() const {
      // No path is bound here: each link carries a closure that makes its page, and the second
      // also has a flag that is true while its page is pushed. The last text shows that flag on
      // the root.
      return NavigationView(
          VStack({NavigationLink(Text("Plain"), [] { return AnyView(CounterPage("Plain")); }),
                  NavigationLink(Text("Flagged"), active.binding(), [] { return AnyView(CounterPage("Flagged")); }),
                  Text(active.get() ? "active" : "inactive")}));
    }
  };
  TestHost host(Screen{});
  ASSERT_TRUE(host.tapText("Plain"));
  EXPECT_NE(host.findText("Plain 0"), nullptr);
  host.tapText("Back from Plain");
  // The plain link's page came and went without touching the other link's flag.
  EXPECT_NE(host.findText("inactive"), nullptr);

  ASSERT_TRUE(host.tapText("Flagged"));
  EXPECT_NE(host.findText("Flagged 0"), nullptr);
  // Popping clears the flag that pushed the page.
  host.tapText("Back from Flagged");
  EXPECT_NE(host.findText("inactive"), nullptr);
  EXPECT_EQ(host.findText("Flagged 0"), nullptr);
}

TEST(Navigation, PagesSetTheirBarTitleHiddenBarAndBackButton) {
  struct Screen : View<Screen> {
    State<std::vector<int>> path{};
    AnyView body() const {
      auto p = path;
      return NavigationStack<int>(path.binding(), navigationTitle(Button("Go", [p] { p.set({1}); }), "Restaurants"),
                                  [p](const int& v) {
                                    // From page 1 this puts pages 2 and 3 on the stack in one
                                    // change, so the page with the hidden bar ends up covered by
                                    // the one without a back button.
                                    auto page = AnyView(Button("Deeper", [p] { p.set({1, 2, 3}); }));
                                    if (v == 2) return navigationBarHidden(page, true);
                                    if (v == 3)
                                      return navigationTitle(navigationBarBackButtonHidden(page, true), "Checkout");
                                    return navigationTitle(page, "Menu");
                                  });
    }
  };
  TestHost host{AnyView(Screen{})};
  ASSERT_NE(host.findText("Restaurants"), nullptr);
  EXPECT_EQ(host.findIdentifier("navigation.back"), nullptr) << "the root has no back button";
  host.tapText("Go");
  ASSERT_NE(host.findText("Menu"), nullptr);
  // The page's content sits under its bar.
  EXPECT_GE(host.findText("Deeper")->frame().minY(), host.findText("Menu")->frame().maxY());
  host.tapText("Deeper");
  // Page 3 shows its title without a back button; page 2 (under it) hides its bar.
  EXPECT_NE(host.findText("Checkout"), nullptr);
  // Page 1, further down the stack, does have a back button, but a covered page's button must not
  // take the tap.
  EXPECT_FALSE(host.tapIdentifier("navigation.back"));
  auto nav = *host.findType("NavigationStack")->primitiveState().find<std::shared_ptr<Navigation>>();
  EXPECT_EQ(nav->screenCount(), 4u);
  // The bars are indexed from the root at 0, so index 2 is the page for value 2.
  EXPECT_TRUE(nav->bars[2].hidden);
  // The number is how many pages stay above the root, so this leaves page 1, whose back button
  // then leads to the root. Called on the object and not through the host, it needs the settle
  // that follows.
  nav->popTo(1);
  host.settle();
  ASSERT_TRUE(host.tapIdentifier("navigation.back"));
  EXPECT_NE(host.findText("Go"), nullptr);
  EXPECT_EQ(nav->screenCount(), 1u);
}

TEST(Navigation, ABarWithNothingToShowTakesNoRoom) {
  struct Case {
    const char* title;
    bool backButtonHidden;
    double barHeight;
  };
  const Case cases[] = {
      {"", true, 0},           // the page draws its own header: nothing above it
      {"", false, 44},         // the back button needs the bar
      {"Checkout", true, 44},  // so does a title
  };
  for (const auto& c : cases) {
    struct Screen : View<Screen> {
      Case shown;
      State<std::vector<int>> path{{1}};
      AnyView body() const {
        // Copied for the page closure, which can be called after body has returned.
        auto c = shown;
        return NavigationStack<int>(path.binding(), Text("Root"), [c](const int&) {
          // The frame fills the whole area and holds the text at its top, so the text's upper edge
          // marks where the page's content begins: at the safe area's top with no bar, and 44
          // points lower with one.
          return navigationTitle(navigationBarBackButtonHidden(Text("Page").frame({.maxWidth = kInfinity,
                                                                                   .maxHeight = kInfinity,
                                                                                   .alignment = alignment::topLeading}),
                                                               c.backButtonHidden),
                                 c.title);
        });
      }
    };
    Screen screen;
    screen.shown = c;
    TestHost host{AnyView(screen)};
    ASSERT_NE(host.findText("Page"), nullptr);
    // Below the status bar, and below the bar when there is one.
    EXPECT_EQ(host.findText("Page")->frame().minY(), kSafeAreaTop + c.barHeight) << "title \"" << c.title << "\"";
  }
}

// A controller that logs its appearance, on the second page.
struct LoggingController : uikit::ViewController {
  explicit LoggingController(std::shared_ptr<std::vector<std::string>> l) : log(std::move(l)) {}
  std::string className() const override { return "LoggingController"; }
  // These two hooks write to the same log as the page around the controller, so a step can check
  // that both heard of the change.
  void viewWillAppear(bool) override { log->push_back("controller appears"); }
  void viewDidDisappear(bool) override { log->push_back("controller disappears"); }
  std::shared_ptr<std::vector<std::string>> log;
};

struct LoggingBridge : uikit::ViewControllerRepresentable<LoggingBridge> {
  std::shared_ptr<std::vector<std::string>> log;
  // The controller gets the shared log and not a copy of its lines, so what it writes later is
  // seen by the test.
  std::shared_ptr<LoggingController> makeUIViewController(Context&) const {
    return std::make_shared<LoggingController>(log);
  }
  void updateUIViewController(LoggingController&, Context&) const {}
};

// Each page logs when it comes into view and when it leaves it.
struct LoggedStack : View<LoggedStack> {
  std::shared_ptr<std::vector<std::string>> log;
  State<std::vector<int>> path{};
  // Wraps the content so that it logs under the given name; the closures hold the log by shared
  // pointer and do not depend on this view staying alive.
  AnyView logged(const std::string& name, AnyView content) const {
    auto l = log;
    return content.onAppear([l, name] { l->push_back(name + " appears"); }).onDisappear([l, name] {
      l->push_back(name + " disappears");
    });
  }
  AnyView body() const {
    auto self = *this;
    return NavigationStack<int>(path.binding(), logged("root", Text("Root")), [self](const int& v) {
      // Page 2 is the controller in a fixed frame, so showing or covering it logs two lines: one
      // for the page and one for the controller.
      if (v == 2) return self.logged("page 2", AnyView(LoggingBridge{.log = self.log}).frame(200, 200));
      return self.logged("page " + std::to_string(v), Text("Page " + std::to_string(v)));
    });
  }
};

TEST(Navigation, ACoveredPageDisappearsAndAppearsAgainWhenUncovered) {
  auto log = std::make_shared<std::vector<std::string>>();
  LoggedStack screen;
  screen.log = log;
  TestHost host{AnyView(screen)};
  EXPECT_EQ(*log, std::vector<std::string>{"root appears"});
  auto nav = *stackNode(host)->primitiveState().find<std::shared_ptr<Navigation>>();
  struct Step {
    const char* what;
    std::function<void(Navigation&)> act;
    std::vector<std::string> logged;
  };
  // Each step starts from the stack the one before left. After three pushes popTo(2) uncovers page
  // 2, and popTo(0) then drops pages 2 and 1 together. Values are pushed as std::any holding an
  // int, the value type of this stack.
  const Step steps[] = {
      {"push 1", [](Navigation& n) { n.push(std::any(1)); }, {"root disappears", "page 1 appears"}},
      {"push 2",
       [](Navigation& n) { n.push(std::any(2)); },
       {"page 1 disappears", "page 2 appears", "controller appears"}},
      {"push 3",
       [](Navigation& n) { n.push(std::any(3)); },
       {"page 2 disappears", "controller disappears", "page 3 appears"}},
      {"pop 3", [](Navigation& n) { n.popTo(2); }, {"page 3 disappears", "page 2 appears", "controller appears"}},
      // Page 1 left the view when it was covered; going away under a page it says nothing more.
      {"pop to the root",
       [](Navigation& n) { n.popTo(0); },
       {"page 2 disappears", "controller disappears", "root appears"}},
  };
  for (const auto& step : steps) {
    // Emptied first, so a step is compared with its own lines only.
    log->clear();
    step.act(*nav);
    host.settle();
    // Both lists are sorted, so the order in which the pages hear of a change is left open, while
    // a missing, extra or repeated line still fails.
    auto got = *log, want = step.logged;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << step.what;
  }
}

}  // namespace navigation_test
}  // namespace platform::ui
