#pragma once

namespace platform::ui {

// The platform defaults our layout uses where a view gives no length of its own.
inline constexpr double kStandardPadding = 16;
inline constexpr double kDefaultStackSpacing = 8;
inline constexpr double kDefaultSpacerMinLength = 8;
// What shapes, colours and other greedy views answer along an axis with no proposal.
inline constexpr double kUnspecifiedShapeLength = 10;
inline constexpr double kDividerThickness = 1.0 / 3;
// Device and safe area of the hosts.
inline constexpr double kDeviceWidth = 390;
inline constexpr double kDeviceHeight = 844;
inline constexpr double kSafeAreaTop = 47;
inline constexpr double kSafeAreaBottom = 34;
// The on-screen keyboard a focused text input raises; it covers the bottom of the window.
inline constexpr double kKeyboardHeight = 336;
// Controls.
inline constexpr double kToggleWidth = 51;
inline constexpr double kToggleHeight = 31;
inline constexpr double kCircularProgressSide = 20;
inline constexpr double kLinearProgressHeight = 4;
inline constexpr double kPullToRefreshDistance = 60;

}  // namespace platform::ui
