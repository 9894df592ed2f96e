#pragma once

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// The bar of a tab shell along the bottom of the window. The shell places it and fills it with its items;
// the bar itself only marks the view as a tab bar, so window-wide lookups can find it by type.
class TabBar : public View {
public:
  // The bar's height above the home-indicator area.
  static constexpr double kStandardHeight = 49;

  using View::View;
  std::string className() const override { return "UITabBar"; }
};

}  // namespace platform::ui::uikit
