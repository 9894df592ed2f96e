/*
 * Checks that a lazy grid in a scroll view builds rows only near the visible area, estimates the
 * height of the rest and keeps the items it has built. The tests show a grid in an 844-point
 * window, scroll it, and then look at body counts, appearances or frames. Counters and lists are
 * shared between the test and the item closures, so they show what the grid has asked for so far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace lazy_grid_test {

struct CountedCell : View<CountedCell> {
  int index = 0;
  // Shared by all cells of a grid, so it counts every body call, including those that rebuild a
  // cell after a tap.
  std::shared_ptr<int> bodies;
  State<int> taps{0};
  AnyView body() const {
    ++*bodies;
    // The action captures a copy of the state and not the cell itself; setting the copy must
    // update the value that the next body reads.
    auto t = taps;
    return Button("Item " + std::to_string(index) + " tapped " + std::to_string(*taps), [t] { t.set(*t + 1); })
        .frame({}, 100);
  }
};

// The spacing applies between rows, so with items 100 high the rows start every 100 + spacing
// points.
AnyView grid(int columns, int items, double spacing, std::function<AnyView(int)> item) {
  return ScrollView(
      {LazyVGrid(std::vector<GridItem>(columns, GridItem::flexible()), {.spacing = spacing}, {ForEach(items, item)})});
}

Node* scrollView(TestHost& host) { return host.findType("ScrollView"); }
double contentHeight(TestHost& host) { return ScrollViewImpl::scrollState(*scrollView(host)).contentSize.height; }

TEST(LazyGrid, BuildsOnlyRowsNearTheVisibleAreaAndKeepsBuiltItems) {
  for (int columns : {2, 3}) {
    SCOPED_TRACE(columns);
    auto bodies = std::make_shared<int>(0);
    TestHost host({390, 844}, EdgeInsets{});
    host.show(grid(columns, 1000, 10, [bodies](int i) { return CountedCell{{}, i, bodies}; }));
    // Rows are 110 apart; those reaching 200 points below the screen are built: 10 of them.
    EXPECT_EQ(*bodies, 10 * columns) << "rows far below the screen are not built";
    EXPECT_EQ(host.findText("Item " + std::to_string(12 * columns) + " tapped 0"), nullptr);
    // Rounds up so that a part-filled last row counts: 1000 items in 3 columns make 334 rows.
    int rows = (1000 + columns - 1) / columns;
    EXPECT_DOUBLE_EQ(contentHeight(host), rows * 100 + (rows - 1) * 10) << "unbuilt rows are estimated";

    host.tapText("Item 1 tapped 0");
    // With rows 110 apart, this puts row 50 at the top edge. Building the rows passed on the way
    // would take over 50 bodies per column, twice the limit checked below.
    host.scroll(scrollView(host), {0, 110 * 50});
    ASSERT_NE(host.findText("Item " + std::to_string(50 * columns) + " tapped 0"), nullptr);
    EXPECT_LE(*bodies, 25 * columns) << "scrolling builds the rows near where it lands, not those it passes";
    host.scroll(scrollView(host), {0, -110 * 50});
    EXPECT_NE(host.findText("Item 1 tapped 1"), nullptr) << "an item that scrolled away keeps its state";
  }
}

TEST(LazyGrid, ItemsAppearWhenTheirRowsComeIntoView) {
  auto appeared = std::make_shared<std::vector<int>>();
  TestHost host({390, 844}, EdgeInsets{});
  host.show(grid(3, 300, kDefaultStackSpacing, [appeared](int i) {
    return Color::rgb(0, 0, 0).frame({}, 100).onAppear([appeared, i] { appeared->push_back(i); });
  }));
  // Rows start every 108 points; the 8 starting above 844 are visible, the 2 built below them are not.
  EXPECT_EQ(appeared->size(), 24u);
  EXPECT_EQ(appeared->back(), 23);
  host.scroll(scrollView(host), {0, 500});
  // The view now ends at 1344 and row 12 starts at 1296, so 13 rows of 3 have appeared.
  EXPECT_EQ(appeared->size(), 39u);
  EXPECT_EQ(appeared->back(), 38);
  host.scroll(scrollView(host), {0, -500});
  EXPECT_EQ(appeared->size(), 39u) << "an item that stayed built does not appear again";
}

TEST(LazyGrid, RowsOfDifferentHeightsAreEstimatedThenSettleToTheirRealSizes) {
  // Two items a row, rows alternately 50 and 150 high (the taller item decides), no spacing: 5000 in all.
  TestHost host({390, 844}, EdgeInsets{});
  host.show(grid(2, 100, 0, [](int i) {
    int row = i / 2;
    // In odd rows the items are 20 and 150 high, so a row measured by its first item alone would
    // come out too short.
    double height = row % 2 ? (i % 2 ? 150 : 20) : 50;
    return Color::rgb(0, 0, 0).frame({}, height).accessibilityIdentifier("item" + std::to_string(i));
  }));
  EXPECT_NEAR(contentHeight(host), 5000, 500) << "the estimate follows the built rows";
  EXPECT_EQ(host.findIdentifier("item3")->frame().minY(), 50);
  EXPECT_EQ(host.findIdentifier("item4")->frame().minY(), 200);
  // Steps of 600 are shorter than the screen, so no row is skipped. The end is 5000 - 844 = 4156
  // points down, and further steps stay there.
  for (int step = 0; step < 20; ++step) host.scroll(scrollView(host), {0, 600});
  auto* last = host.findIdentifier("item99");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(contentHeight(host), 5000) << "every row was built on the way";
  EXPECT_EQ(last->frame().maxY(), 844) << "the last row ends at the bottom of the screen";
}

}  // namespace lazy_grid_test
}  // namespace platform::ui
