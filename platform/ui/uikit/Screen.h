#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/core/LayoutDefaults.h"

namespace platform::ui::uikit {

// The device screen: its bounds in points and the safe-area insets of a full-screen window on it.
struct Screen {
  Rect bounds{{0, 0}, {kDeviceWidth, kDeviceHeight}};
  EdgeInsets safeAreaInsets{kSafeAreaTop, 0, kSafeAreaBottom, 0};
  double scale = 3;

  static const Screen& main() {
    static const Screen screen;
    return screen;
  }
};

}  // namespace platform::ui::uikit
