/*
 * Small helpers for drawing tests: they build a display list, render it through the Cairo painter
 * and read the pixels back as plain colour values.
 */
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/render/CairoPainter.h"

namespace platform::ui::testing {

// A straight-alpha RGBA pixel, channels 0...255.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

// A rendered surface with pixel reads.
class Rendered {
public:
  // Takes over the caller's reference, so the caller must not destroy the surface. Copies of a
  // Rendered share it.
  explicit Rendered(cairo_surface_t* surface) : surface_(surface, cairo_surface_destroy) {}
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }
  Pixel at(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
    // Cairo stores a pixel as one 32-bit word in the machine's byte order with alpha at the top,
    // so shifts work on either byte order.
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    const int a = int(v >> 24);
    // Undoes the multiplication by alpha, rounding to nearest: 64 at alpha 128 gives 128. Alpha 0
    // gives 0 and avoids the division.
    auto un = [a](std::uint32_t c) { return a == 0 ? 0 : int((c * 255 + a / 2) / a); };
    return {un((v >> 16) & 0xff), un((v >> 8) & 0xff), un(v & 0xff), a};
  }
  // Borrowed: valid while this object or a copy of it lives.
  cairo_surface_t* surface() const { return surface_.get(); }

private:
  std::shared_ptr<cairo_surface_t> surface_;
};

inline Rendered render(const DisplayList& list, double scale = 1,
                       const ImageProvider& images = ImageProvider::current()) {
  return Rendered(CairoPainter(images).render(list, scale));
}

inline DisplayList canvas(double width, double height, std::vector<DrawCommand> commands = {}) {
  DisplayList list;
  list.size = {width, height};
  list.commands = std::move(commands);
  return list;
}

inline Shape rectShape(double x, double y, double w, double h) { return Shape{.rect = {{x, y}, {w, h}}}; }

// A PNG of the surface, as bytes.
inline std::vector<std::uint8_t> pngBytes(cairo_surface_t* surface) {
  std::vector<std::uint8_t> out;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

}  // namespace platform::ui::testing
