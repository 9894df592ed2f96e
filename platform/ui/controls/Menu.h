#pragma once

#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/presentation/Presentations.h"

namespace platform::ui {

// A pull-down menu: tapping the label shows the items over the window; choosing one closes the menu and
// runs its action, "Cancel" only closes it.
AnyView Menu(AnyView label, std::vector<AlertButton> items);

}  // namespace platform::ui
