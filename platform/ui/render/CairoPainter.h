#pragma once

#include <cairo.h>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageProvider.h"

namespace platform::ui {

// Draws a display list with Cairo. The list is in window points; `scale` is pixels per point.
class CairoPainter {
public:
  explicit CairoPainter(const ImageProvider& images = ImageProvider::current()) : images_(images) {}

  // Paints the background and the commands into `cr`, whose user space is in pixels.
  void paint(const DisplayList& list, cairo_t* cr, double scale) const;
  // A new ARGB32 surface of the window at `scale` (the caller destroys it); null if it can't be made.
  cairo_surface_t* render(const DisplayList& list, double scale) const;

private:
  const ImageProvider& images_;
};

}  // namespace platform::ui
