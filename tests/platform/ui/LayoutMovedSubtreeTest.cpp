#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace layout_moved_subtree_test {

constexpr double kRowHeight = 50;
constexpr double kSpacing = 10;

// A scroll view of fixed rows among which sit views that lay out by where they are: one that shows its own
// top edge in the window, a lazy stack that builds its rows near the visible area, and rows that note when
// they appear inside it.
struct Screen : View<Screen> {
  explicit Screen(std::shared_ptr<std::vector<int>> appeared) : appeared(std::move(appeared)) {}
  std::shared_ptr<std::vector<int>> appeared;
  AnyView body() const {
    std::vector<AnyView> rows;
    for (int i = 0; i < 40; ++i)
      rows.push_back(AnyView(HStack({Text("Row " + std::to_string(i)), Spacer()}))
                         .frame(std::nullopt, kRowHeight)
                         .accessibilityIdentifier("row." + std::to_string(i)));
    rows.push_back(AnyView(GeometryReader([](const GeometryProxy& proxy) {
                     return AnyView(Text("top " + std::to_string(int(proxy.frame(CoordinateSpace::Global).minY()))))
                         .accessibilityIdentifier("where");
                   })).frame(std::nullopt, kRowHeight));
    std::vector<AnyView> lazyRows;
    auto seen = appeared;
    for (int i = 0; i < 60; ++i)
      lazyRows.push_back(AnyView(Text("Lazy " + std::to_string(i)))
                             .frame(std::nullopt, kRowHeight)
                             .onAppear([seen, i] { seen->push_back(i); })
                             .accessibilityIdentifier("lazy." + std::to_string(i)));
    rows.push_back(LazyVStack({.spacing = kSpacing}, lazyRows));
    return ScrollView(VStack({.spacing = kSpacing}, rows)).accessibilityIdentifier("list");
  }
};

TEST(MovedSubtree, RowsMovedByAScrollSitWhereALayoutPutsThem) {
  auto appeared = std::make_shared<std::vector<int>>();
  TestHost host(Size{300, 600}, EdgeInsets{});
  host.show(Screen(appeared));
  const double pitch = kRowHeight + kSpacing;
  struct Step {
    double by;
    double offset;  // where the content's top then is, above the window's
  };
  const Step steps[] = {{40, 40}, {40, 80}, {-80, 0}, {1200, 1200}, {1200, 2400}, {-300, 2100}};
  for (const auto& step : steps) {
    ASSERT_TRUE(host.scroll(host.findIdentifier("row.0"), {0, step.by})) << step.offset;
    for (int i : {0, 7, 39}) {
      const Node* row = host.findIdentifier("row." + std::to_string(i));
      ASSERT_NE(row, nullptr);
      EXPECT_DOUBLE_EQ(row->frame().minY(), i * pitch - step.offset) << "row " << i << " at " << step.offset;
      // What the row holds moved with it.
      EXPECT_DOUBLE_EQ(host.findText("Row " + std::to_string(i))->frame().midY(), row->frame().midY());
    }
    // The view that reads its place shows the place it has now.
    const double whereTop = 40 * pitch - step.offset;
    EXPECT_NE(host.findText("top " + std::to_string(int(whereTop))), nullptr) << step.offset;
  }
  // The lazy rows the scrolls passed were built and appeared; those far below were not.
  const double lazyTop = 41 * pitch;
  for (int i = 0; i < 60; ++i) {
    const double top = lazyTop + i * pitch;
    const bool passed = top < 2400 + 600;
    const bool built = host.findIdentifier("lazy." + std::to_string(i)) != nullptr;
    if (passed) {
      EXPECT_TRUE(built) << "lazy row " << i;
      EXPECT_NE(std::find(appeared->begin(), appeared->end(), i), appeared->end()) << "lazy row " << i;
    }
    if (top > 2400 + 600 + 400) {
      EXPECT_FALSE(built) << "lazy row " << i;
    }
  }
  const Node* shown = host.findIdentifier("lazy.5");
  ASSERT_NE(shown, nullptr);
  EXPECT_DOUBLE_EQ(shown->frame().minY(), lazyTop + 5 * pitch - 2100);
}

}  // namespace layout_moved_subtree_test
}  // namespace platform::ui
