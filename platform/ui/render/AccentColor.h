#pragma once

#include "platform/ui/Color.h"

namespace platform::ui {

// The app's accent colour, as the phone takes it from the app's "AccentColor" asset for the controls it draws
// itself (alert buttons, links in text views); the platform's own accent where the app names none.
Color accentColor();

}  // namespace platform::ui
