#pragma once

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// The screen as a headless picture shows it: `screen` with, while a text input has the focus, the on-screen
// keyboard drawn over the band at the bottom that the layout keeps clear for it (`keyboardHeight` points high), so
// the band reads as a keyboard rather than as an empty part of the screen.
DisplayList withOnScreenKeyboard(const DisplayList& screen, double keyboardHeight);

}  // namespace platform::ui
