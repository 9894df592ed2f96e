#pragma once

#include <librsvg/rsvg.h>

#include <cmath>

namespace platform::ui {

struct SvgPixelSize {
  double width = 0, height = 0;
  bool empty() const { return !(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)); }
};

// A document's own size in pixels as librsvg tells it: its width and height, or, without them, the extent of what
// it draws in a 100 x 100 viewport. Read the same way by the icon compiler for the app's own icons and by the SVG
// drawing process for every other document.
inline SvgPixelSize svgDocumentSize(RsvgHandle* handle) {
  SvgPixelSize size;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height)) {
    RsvgRectangle viewport{0, 0, 100, 100}, ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr))
      size = {logical.width, logical.height};
  }
  return size;
}

}  // namespace platform::ui
