#pragma once

// What the help and FAQ screens share: the veil over their list while a request runs, and the alert that says
// why a request failed.

#include <string>

#include "platform/ui/UI.h"

namespace yumbora::help_parts {

// The header over `content`; while `loading`, a white veil with a large spinner lies over the content. The veil
// leaves the header uncovered, so Back still works when a request takes long.
platform::ui::AnyView withLoadingVeil(const platform::ui::AnyView& header, const platform::ui::AnyView& content,
                                      bool loading);

// The alert "Yumobra" with the failure's message and "OK", shown while `isPresented` holds.
platform::ui::AnyView withFailureAlert(const platform::ui::AnyView& screen, platform::ui::Binding<bool> isPresented,
                                       const std::string& message);

}  // namespace yumbora::help_parts
