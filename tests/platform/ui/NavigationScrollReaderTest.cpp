#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/ScrollViewReader.h"

namespace platform::ui {
namespace navigation_scroll_reader_test {

struct Jumps {
  std::shared_ptr<ScrollViewProxy> proxy = std::make_shared<ScrollViewProxy>();
  AnyView view() const {
    auto keep = proxy;
    return ScrollViewReader([keep](const ScrollViewProxy& p) {
      *keep = p;
      std::vector<AnyView> rows;
      for (int i = 0; i < 30; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame({}, 60).id(i));
      return AnyView(ScrollView(VStack({.spacing = 0}, rows)).frame({}, 300));
    });
  }
};

// The 60-point frame around the row's text.
Rect rowFrame(TestHost& host, int row) { return host.findText("Row " + std::to_string(row))->parent()->frame(); }

TEST(NavigationScrollReader, ScrollsToAnIdentityByAnchorOrJustIntoView) {
  Jumps jumps;
  TestHost host(jumps.view());
  Rect visible = host.findType("ScrollView")->frame();
  struct Case {
    int row;
    std::optional<UnitPoint> anchor;
    double expectedTop;  // of the row, from the top of the visible area
  } cases[] = {
      {20, unit_point::top, 0},
      {20, unit_point::bottom, 300 - 60},
      {20, unit_point::center, 120},
      // Without an anchor: the least movement that shows the row whole.
      {25, std::nullopt, 300 - 60},
      {2, std::nullopt, 0},
      // The last rows cannot go past the end of the content.
      {29, unit_point::top, 300 - 60},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(jumps.proxy->scrollTo(c.row, c.anchor));
    host.settle();
    EXPECT_DOUBLE_EQ(rowFrame(host, c.row).minY() - visible.minY(), c.expectedTop) << c.row;
  }
  EXPECT_FALSE(jumps.proxy->scrollTo("no such row"));
}

}  // namespace navigation_scroll_reader_test
}  // namespace platform::ui
