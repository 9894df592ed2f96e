#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <cairo.h>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// A compiled icon (CompiledIconFormat.h) replayed once: its drawing as a recording surface, `scale` times the
// icon's own `size` in points.
struct CompiledIcon {
  Size size;
  double scale = 1;
  std::shared_ptr<cairo_surface_t> drawing;
};

// Nothing for text that is no compiled icon or whose script does not replay cleanly.
std::optional<CompiledIcon> replayCompiledIcon(std::string_view text);

}  // namespace platform::ui
