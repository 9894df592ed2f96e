#pragma once

#include <cairo.h>

#include "platform/ui/render/FrameDamage.h"

namespace platform::ui {

// Shifts the pixels of `area` of an image surface by (dx, dy) whole pixels, by Cairo's own copies; what would
// come from outside the area is left as it was. Cairo copies a surface onto itself only where the two places
// do not overlap, so the area goes in pieces along the move: straight across when the move is at least a
// piece long, else through a small surface of one piece (kept in `scratch` for the next move).
//
// Ownership: `scratch` is the caller's, made or remade here as the piece needs it.
void movePixels(cairo_surface_t* surface, const PixelRect& area, int dx, int dy, cairo_surface_t*& scratch);

}  // namespace platform::ui
