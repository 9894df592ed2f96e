#pragma once

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

// The window's content with its stack of presentations over it. Hosts put it at the root of each window;
// sheets, covers and alerts below it present on its stack.
AnyView PresentationRoot(AnyView content);

}  // namespace platform::ui
