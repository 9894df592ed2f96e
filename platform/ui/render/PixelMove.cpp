/*
 * Scrolls pixels inside one buffer by copying whole rows over each other. The surface overload
 * checks the format and hands Cairo's buffer to the raw overload, which clips and copies.
 */
#include "platform/ui/render/PixelMove.h"

#include <cstring>

namespace platform::ui {

void movePixels(std::uint8_t* pixels, int width, int height, int bytesPerRow, const PixelRect& area, int dx, int dy) {
  const PixelRect from = area.intersection({0, 0, width, height});
  // Clipping to the overlap keeps both ends of the copy inside `from`: columns 0 to 10 with dx 3
  // give targets 3 to 10, read from 0 to 7.
  const PixelRect to = from.intersection(from.offsetBy(dx, dy));
  if (!pixels || to.empty() || (dx == 0 && dy == 0)) return;
  constexpr int kBytesPerPixel = 4;
  const std::size_t length = std::size_t(to.x1 - to.x0) * kBytesPerPixel;
  auto copyRow = [&](int y) {
    std::memmove(pixels + std::ptrdiff_t(y) * bytesPerRow + std::ptrdiff_t(to.x0) * kBytesPerPixel,
                 pixels + std::ptrdiff_t(y - dy) * bytesPerRow + std::ptrdiff_t(to.x0 - dx) * kBytesPerPixel, length);
  };
  // Down the buffer the rows are written from the bottom up, so each is read before it is written over.
  if (dy > 0)
    for (int y = to.y1 - 1; y >= to.y0; --y) copyRow(y);
  else
    for (int y = to.y0; y < to.y1; ++y) copyRow(y);
}

void movePixels(cairo_surface_t* surface, const PixelRect& area, int dx, int dy) {
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
  // Cairo must finish pending drawing before its memory is touched directly, and be told
  // afterwards that the pixels changed.
  cairo_surface_flush(surface);
  movePixels(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
             cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), area, dx, dy);
  cairo_surface_mark_dirty(surface);
}

}  // namespace platform::ui
