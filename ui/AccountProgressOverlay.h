#pragma once

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// White at half opacity over the whole screen with the tinted spinner at twice its size; takes every touch.
platform::ui::AnyView AccountProgressOverlay();

}  // namespace yumbora
