/*
 * Checks that a scroll view can be sent to a row its lazy container has not built yet. A
 * ScrollViewReader hands out a proxy, scrollTo() is asked for a row's identity, and once the host
 * has settled the row must exist and stand where the anchor puts it. Screen copies the proxy out
 * so that a test can scroll from outside the view, while ChosenRow scrolls from inside an update.
 * Positions are compared after settle(), since the request alone does not lay the row out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace scroll_to_lazy_test {

// The id serves as the element's identity, its visible text and its accessibility identifier, so a
// row can be looked up in each of these ways.
struct Dish {
  std::string id;
  double height;
};

// A menu of 1,000 dishes whose first 20 rows are short and the rest tall, so the estimate the lazy stack starts
// from (the average of the rows it built at the top) is far off where the target lies.
std::vector<Dish> menu() {
  std::vector<Dish> dishes;
  // The top of dish n, for n from 20 up, is at 1000 + (n - 20) * 150. Dish 700 is thus at 103,000,
  // where a guess of 50 a row would put it at 35,000.
  for (int i = 0; i < 1000; ++i) dishes.push_back({"dish-" + std::to_string(i), i < 20 ? 50.0 : 150.0});
  return dishes;
}

// Both members are shared pointers because the view's closures fill them while the test reads
// them: the proxy when the reader builds its content, the list of names as rows appear.
struct Screen {
  std::shared_ptr<ScrollViewProxy> proxy = std::make_shared<ScrollViewProxy>();
  std::shared_ptr<std::vector<std::string>> appeared = std::make_shared<std::vector<std::string>>();

  AnyView list(std::function<AnyView(AnyView rows)> container) const {
    // The closures capture these copies and not the Screen itself, so they do not depend on how
    // long it lives.
    auto keep = proxy;
    auto seen = appeared;
    return ScrollViewReader([keep, seen, container](const ScrollViewProxy& p) {
      *keep = p;
      auto rows = ForEach(
          menu(), [](const Dish& d) { return d.id; },
          [seen](const Dish& d) {
            return Text(d.id).frame({}, d.height).accessibilityIdentifier(d.id).onAppear([seen, id = d.id] {
              seen->push_back(id);
            });
          });
      return AnyView(ScrollView(container(rows)).frame({}, 600));
    });
  }
};

AnyView stack(AnyView rows) { return LazyVStack({.spacing = 0}, {rows}); }
AnyView twoColumns(AnyView rows) {
  // Dishes fill the rows in pairs, so an even dish and the odd one after it share a top: dish-700
  // and dish-701 stand side by side.
  return LazyVGrid({GridItem::flexible(), GridItem::flexible()}, {.spacing = 0}, {rows});
}

Rect rowFrame(TestHost& host, const std::string& id) {
  Node* row = host.findIdentifier(id);
  EXPECT_NE(row, nullptr) << id;
  // A missing row is recorded as a failure and an empty rectangle is returned, so the caller can
  // go on without a null pointer.
  return row ? row->frame() : Rect{};
}

// The window is 600 high and a target row 150, so the row's top belongs at 0 for the top anchor,
// 225 for the centre and 450 for the bottom. With no anchor the list moves only as far as it must,
// and a row coming from below stops at 450. The last dish also stops at 450, because no content
// follows it to scroll further.
TEST(ScrollToUnbuiltRows, BuildsTheTargetAndPlacesItByTheAnchor) {
  struct Case {
    const char* name;
    std::function<AnyView(AnyView)> container;
    std::string target;
    std::optional<UnitPoint> anchor;
    double expectedTop;  // of the row, from the top of the visible area
  } cases[] = {
      {"lazy stack, top", stack, "dish-700", unit_point::top, 0},
      {"lazy stack, centre", stack, "dish-500", unit_point::center, (600 - 150) / 2.0},
      {"lazy stack, bottom", stack, "dish-300", unit_point::bottom, 600 - 150},
      {"lazy stack, just into view from above", stack, "dish-800", std::nullopt, 600 - 150},
      {"lazy stack, the last row stops at the end", stack, "dish-999", unit_point::top, 600 - 150},
      {"lazy grid, top", twoColumns, "dish-701", unit_point::top, 0},
      {"lazy grid, centre", twoColumns, "dish-400", unit_point::center, (600 - 150) / 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    TestHost host({390, 844}, EdgeInsets{});
    host.show(screen.list(c.container));
    // Without this check a row that was already built would let the case pass without testing
    // anything.
    ASSERT_EQ(host.findText(c.target), nullptr) << "the target starts unbuilt";
    ASSERT_TRUE(screen.proxy->scrollTo(c.target, c.anchor));
    host.settle();
    Rect visible = host.findType("ScrollView")->frame();
    EXPECT_NEAR(rowFrame(host, c.target).minY() - visible.minY(), c.expectedTop, 1e-6);
    EXPECT_NE(std::find(screen.appeared->begin(), screen.appeared->end(), c.target), screen.appeared->end())
        << "the target appeared once it was in view";
  }
}

TEST(ScrollToUnbuiltRows, BuildsOnlyAroundTheTargetAndKnowsNoOtherIdentities) {
  Screen screen;
  TestHost host({390, 844}, EdgeInsets{});
  host.show(screen.list(stack));
  ASSERT_TRUE(screen.proxy->scrollTo("dish-600", unit_point::top));
  host.settle();
  EXPECT_EQ(host.findText("dish-300"), nullptr) << "rows passed over stay unbuilt";
  EXPECT_NE(host.findText("dish-601"), nullptr);

  // Identities run from dish-0 to dish-999, so this is the first one past the end. An unknown
  // identity gives false, whereas an unbuilt row of the data gives true.
  EXPECT_FALSE(screen.proxy->scrollTo("dish-1000"));
  EXPECT_FALSE(screen.proxy->scrollTo(""));
  // Back to a row built at the start.
  ASSERT_TRUE(screen.proxy->scrollTo("dish-0", unit_point::top));
  host.settle();
  EXPECT_NEAR(rowFrame(host, "dish-0").minY() - host.findType("ScrollView")->frame().minY(), 0, 1e-6);
}

// A list that brings the chosen row to its top when the choice changes, as a menu's category tab does: the
// scroll is asked from the change callback, in the middle of the update that follows the choice.
struct ChosenRow : View<ChosenRow> {
  explicit ChosenRow(std::shared_ptr<std::optional<State<std::string>>> handle) : handle(std::move(handle)) {}
  State<std::string> chosen{std::string("dish-0")};
  // Empty until body first runs, so show the view before dereferencing it. It lets a test set the
  // choice from outside.
  std::shared_ptr<std::optional<State<std::string>>> handle;
  AnyView body() const {
    *handle = chosen;
    auto rows = ForEach(
        menu(), [](const Dish& d) { return d.id; },
        [](const Dish& d) { return Text(d.id).frame({}, d.height).accessibilityIdentifier(d.id); });
    // Captures the chosen string as it was in this evaluation; onChange compares it with the one
    // from the update before.
    return ScrollViewReader([rows, chosen = *chosen](const ScrollViewProxy& list) {
      return AnyView(ScrollView(stack(rows)).frame({}, 600))
          .onChange<std::string>(chosen, [list](const std::string& id) { list.scrollTo(id, unit_point::top); });
    });
  }
};

TEST(ScrollToUnbuiltRows, AskedFromAChangeCallbackItLandsOnceTheUpdateLaidTheRowOut) {
  auto handle = std::make_shared<std::optional<State<std::string>>>();
  TestHost host({390, 844}, EdgeInsets{});
  host.show(AnyView(ChosenRow(handle)));
  // One host serves all three targets, so each scroll starts where the last one ended: far down,
  // back up to dish-25 at 1750, then to the very end.
  for (const char* target : {"dish-640", "dish-25", "dish-999"}) {
    SCOPED_TRACE(target);
    (*handle)->set(target);
    host.settle();
    Rect visible = host.findType("ScrollView")->frame();
    const double expected = std::string(target) == "dish-999" ? 600 - 150 : 0;
    EXPECT_NEAR(rowFrame(host, target).minY() - visible.minY(), expected, 1e-6);
  }
}

}  // namespace scroll_to_lazy_test
}  // namespace platform::ui
