#include "platform/ui/render/CairoPainterColorFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/ui/render/RecordedExtent.h"

namespace platform::ui {

namespace {

using Table = std::array<std::uint8_t, 256>;

Table scaling(double factor) {
  Table table{};
  factor = std::clamp(factor, 0.0, 1.0);
  for (int v = 0; v < 256; ++v) table[std::size_t(v)] = std::uint8_t(std::lround(v * factor));
  return table;
}

}  // namespace

void filterPixels(cairo_surface_t* argb, const draw::PushColorFilter& filter) {
  cairo_surface_flush(argb);
  std::uint8_t* data = cairo_image_surface_get_data(argb);
  if (!data) return;
  const int width = cairo_image_surface_get_width(argb), height = cairo_image_surface_get_height(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  const bool invert = filter.kind == draw::PushColorFilter::Kind::Invert;
  // On premultiplied pixels a multiply by the colour is a multiply by its premultiplied channels.
  const double alpha = std::clamp(filter.color.alpha, 0.0, 1.0);
  const Table red = scaling(filter.color.red * alpha), green = scaling(filter.color.green * alpha),
              blue = scaling(filter.color.blue * alpha), opacity = scaling(alpha);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = row[x];
      std::uint32_t a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
      if (invert) {
        // Premultiplied channels never exceed alpha, so a - c inverts the straight colour and stays valid.
        r = a - std::min(r, a), g = a - std::min(g, a), b = a - std::min(b, a);
      } else {
        a = opacity[a], r = red[r], g = green[g], b = blue[b];
      }
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(argb);
}

namespace {

// The group's pixels over [x0, x1) x [y0, y1) (device pixels, whole); null when that area has no bounds or is
// too large for a surface.
cairo_surface_t* groupPixels(cairo_surface_t* group, double x0, double y0, double x1, double y1) {
  constexpr double kLargestSide = 32767;
  if (!(x1 - x0 <= kLargestSide && y1 - y0 <= kLargestSide)) return nullptr;
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(x1 - x0), int(y1 - y0));
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pixels);
    return nullptr;
  }
  cairo_t* pcr = cairo_create(pixels);
  cairo_set_source_surface(pcr, group, -x0, -y0);
  cairo_paint(pcr);
  cairo_destroy(pcr);
  return pixels;
}

}  // namespace

void paintFiltered(cairo_t* cr, cairo_surface_t* group, const draw::PushColorFilter& filter) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  const RecordedExtent drawn = recordedExtent(group, cr);
  double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
  const double x0 = std::floor(std::max(drawn.x, clipX0)), y0 = std::floor(std::max(drawn.y, clipY0));
  const double x1 = std::ceil(std::min(drawn.x + drawn.width, clipX1));
  const double y1 = std::ceil(std::min(drawn.y + drawn.height, clipY1));
  if (!drawn.empty() && x1 > x0 && y1 > y0) {
    if (cairo_surface_t* pixels = groupPixels(group, x0, y0, x1, y1)) {
      filterPixels(pixels, filter);
      cairo_set_source_surface(cr, pixels, x0, y0);
      cairo_paint(cr);
      cairo_surface_destroy(pixels);
    } else {
      // Too large (or too unbounded) to turn into pixels: the group is shown as drawn rather than lost.
      cairo_set_source_surface(cr, group, 0, 0);
      cairo_paint(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::ui
