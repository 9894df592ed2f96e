#pragma once

#include "platform/ui/UI.h"

namespace yumbora {

// What the menu shows while its loads run: grey shimmering blocks where the cover, the name, the toggle, the
// offers and the first section will be.
platform::ui::AnyView menuLoadingPlaceholder();

}  // namespace yumbora
