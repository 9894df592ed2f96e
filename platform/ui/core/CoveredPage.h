#pragma once

#include "platform/ui/core/EnvironmentValues.h"

namespace platform::ui {

// The views of a page that another page covers in its navigation stack stay in the tree with their state, but
// are off screen: they disappear when covered and appear again when uncovered.
inline constexpr const char* kCoveredPageKey = "platform.ui.navigation.coveredPage";

inline bool isOnCoveredPage(const EnvironmentValues& e) { return e.custom.count(kCoveredPageKey) > 0; }
inline void markCoveredPage(EnvironmentValues& e) { e.custom[kCoveredPageKey] = true; }

}  // namespace platform::ui
