#pragma once

#include "platform/ui/core/AnyView.h"

#include <memory>

namespace platform::ui {

class Presentations;

// The window's content with its stack of presentations over it. Hosts put it at the root of each window;
// sheets, covers and alerts below it present on its stack.
AnyView PresentationRoot(AnyView content);
// The same over a stack the window shares with its controllers (see WindowPresentationHost).
AnyView PresentationRoot(AnyView content, std::shared_ptr<Presentations> stack);

}  // namespace platform::ui
