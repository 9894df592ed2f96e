#pragma once

#include <string>

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// Renders a display list at `scale` (pixels per point: 1, 2 or 3) and writes it as a PNG file. Returns an
// empty text on success, else why it failed.
std::string writePng(const DisplayList& list, double scale, const std::string& path);

}  // namespace platform::ui

namespace platform::ui {

// Makes the test host's PNG output use the Cairo painter.
void installPngWriting();

}  // namespace platform::ui
