#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/ui/render/FrameDamage.h"

namespace platform::ui {

// Shifts the pixels of `area` of a buffer of 32-bit pixels, `width` by `height` and `bytesPerRow` apart, by
// (dx, dy) whole pixels; what would come from outside the area is left as it was. Each row is one copy, taken in
// the order that reads every row before a row written over it.
void movePixels(std::uint8_t* pixels, int width, int height, int bytesPerRow, const PixelRect& area, int dx, int dy);

// The same on an image surface of 32-bit pixels (ARGB32 or RGB24).
void movePixels(cairo_surface_t* surface, const PixelRect& area, int dx, int dy);

}  // namespace platform::ui
