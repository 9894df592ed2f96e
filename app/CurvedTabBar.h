#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/render/Path.h"
#include "platform/ui/views/Shapes.h"

namespace yumbora {

// The bar's outline with a U-shaped bite, 60 wide and 37.5 deep, out of its top edge, centred on `xAxis`:
// the outline runs one way and the bite the other, so under the non-zero rule the bite is a hole.
struct CustomShape {
  double xAxis = 0;
  platform::ui::Path path(platform::ui::Rect rect) const;
  platform::ui::ShapeSpec shape() const;
};

// What the curved tab bar shows and where its taps go.
struct CurvedTabBarModel {
  std::vector<std::string> tabs;
  std::string selectedTab;
  double xAxis = 0;
  int basketCount = 0;
  bool isUpdateTotalCount = true;
  // The tab tapped and its cell's frame on the screen.
  std::function<void(const std::string& tab, platform::ui::Rect cellFrame)> onTap;
  // The first cell came on screen selected: the notch goes to 46.
  std::function<void()> onFirstCellAppear;
};

inline constexpr double kFirstNotchPosition = 46;

// The white bar floating above the bottom edge: one cell per tab, the selected icon lifted into the bite as a
// white glyph on a disc, the basket count as a badge while it is 1 or more.
// Its accessibility label says where the notch is ("notch at 46").
platform::ui::AnyView CurvedTabBar(const CurvedTabBarModel& model);
std::string notchLabel(double xAxis);

}  // namespace yumbora
