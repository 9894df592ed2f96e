#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// What a page whose screen is not built yet shows: its name and "is not available yet", under the
// identifier "unavailable.<name>", so tests and scripted runs can recognise it. `detail` (when not empty) says
// what the screen was opened for ("order 42").
platform::ui::AnyView UnavailableScreen(const std::string& screenName, const std::string& detail = "");

inline constexpr const char* kUnavailableSuffix = " is not available yet";

}  // namespace yumbora
