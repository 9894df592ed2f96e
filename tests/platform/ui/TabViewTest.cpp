/*
 * Drives a tab view through a test host with taps and drags, and reads the outcome from the page
 * described as selected and from a text that repeats the selection. Counters inside the tabs show
 * whether a page kept its state while another was shown. The bar is tested with taps; the page
 * style is tested with drags, first alone and then inside a scrolling page, where the direction of
 * the drag decides which of the two moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace tab_view_test {

struct Counter : View<Counter> {
  explicit Counter(std::string n) : name(std::move(n)) {}
  std::string name;
  State<int> count{0};
  AnyView body() const {
    // The button captures a copy of the state, so the text grows only if that copy writes to the
    // storage this view reads.
    return VStack(
        {Text(name + " " + std::to_string(count.get())), Button("Add " + name, [c = count] { c.set(c.get() + 1); })});
  }
};

struct Tabs : View<Tabs> {
  explicit Tabs(TabViewOptions o) : options(o) {}
  TabViewOptions options;
  State<int> selection{1};
  AnyView body() const {
    return VStack({TabView(selection.binding(),
                           {{.title = "Home", .tag = 1, .content = Counter("Home")},
                            {.title = "Orders", .tag = 2, .content = Counter("Orders")},
                            {.title = "Profile", .tag = 3, .content = Counter("Profile")}},
                           options),
                   Text("selected " + std::to_string(selection.get()))});
  }
};

// The shown tab's name, from the pages in tab order.
std::string selectedPage(TestHost& host) {
  // Same order as the tabs in Tabs, since a page is matched to its name by index alone.
  const char* names[] = {"Home", "Orders", "Profile"};
  auto pages = host.findAllType("TabPage");
  for (std::size_t i = 0; i < pages.size() && i < 3; ++i)
    if (pages[i]->primitive()->describe(*pages[i]) == "selected") return names[i];
  return {};
}

TEST(TabViews, BarSelectsTabsThatKeepTheirState) {
  TestHost host{AnyView(Tabs({}))};
  EXPECT_EQ(selectedPage(host), "Home");
  host.tapText("Add Home");
  ASSERT_TRUE(host.tapIdentifier("tab.Orders"));
  EXPECT_NE(host.findText("selected 2"), nullptr);
  EXPECT_EQ(selectedPage(host), "Orders");
  // The hidden tab takes no touches: a tap where its button lies lands on the shown tab's.
  host.tapText("Add Home");
  // Had the hidden Home page taken the second tap, Orders would still read 0 and Home would read 2
  // below.
  EXPECT_NE(host.findText("Orders 1"), nullptr);
  host.tapIdentifier("tab.Home");
  EXPECT_NE(host.findText("Home 1"), nullptr);
}

TEST(TabViews, HiddenBarShowsNoButtons) {
  TestHost host{AnyView(Tabs({.barHidden = true}))};
  EXPECT_EQ(host.findIdentifier("tab.Orders"), nullptr);
  EXPECT_EQ(selectedPage(host), "Home");
}

TEST(TabViews, PageStyleSwipesBetweenNeighboursAndStopsAtTheEnds) {
  TestHost host{AnyView(Tabs({.style = TabViewStyle::Page}))};
  EXPECT_EQ(host.findIdentifier("tab.Home"), nullptr);
  Point middle{200, 300};
  // The steps share one host, so a tag builds on the step before: from 1, a drag of 100 to the
  // right has nowhere to go, -100 gives 2, -30 is too short to turn the page, -100 gives 3, the
  // next stays at 3, and 100 goes back to 2.
  struct Step {
    double dx;
    int expected;
  } steps[] = {{100, 1}, {-100, 2}, {-30, 2}, {-100, 3}, {-100, 3}, {100, 2}};
  for (const auto& s : steps) {
    host.drag(middle, {middle.x + s.dx, middle.y});
    EXPECT_NE(host.findText("selected " + std::to_string(s.expected)), nullptr) << s.dx << " to " << s.expected;
  }
  EXPECT_NE(host.findIdentifier("page.dot.current"), nullptr);
}

// A pager near the top of a long scrolling page, as the menu's offers are.
struct PagerInAPage : View<PagerInAPage> {
  State<int> selection{1};
  AnyView body() const {
    // The block 2000 high makes the content taller than the screen, so that there is something to
    // scroll.
    return ScrollView(
        VStack({TabView(selection.binding(),
                        {{.title = "Home", .tag = 1, .content = Counter("Home")},
                         {.title = "Orders", .tag = 2, .content = Counter("Orders")}},
                        {.style = TabViewStyle::Page})
                    .frame(std::nullopt, 300),
                Text("selected " + std::to_string(selection.get())), Color::rgb(0, 0, 0).frame({}, 2000)}));
  }
};

TEST(TabViews, APagerTakesSidewaysDragsAndLetsTheDragsUpAndDownScrollThePage) {
  struct Case {
    const char* name;
    Point by;
    int selected;
    bool scrolls;
  };
  for (const auto& c : {Case{"up", {0, -200}, 1, true}, Case{"mostly up", {-60, -200}, 1, true},
                        Case{"sideways", {-150, 0}, 2, false}, Case{"mostly sideways", {-150, 40}, 2, false}}) {
    TestHost host{AnyView(PagerInAPage{})};
    // Read before the drag: the label lies in the scrolled content, so a smaller top afterwards
    // means the page moved up.
    const double top = host.findText("selected 1")->drawnFrame().minY();
    const Point from{200, 150};
    host.drag(from, {from.x + c.by.x, from.y + c.by.y});
    const auto* label = host.findText("selected " + std::to_string(c.selected));
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->drawnFrame().minY() < top, c.scrolls) << c.name;
  }
}

}  // namespace tab_view_test
}  // namespace platform::ui
