/*
 * Decodes a picture, draws it centred on a square cairo surface and encodes that surface as PNG in
 * memory. Whatever falls outside the surface is lost in the drawing, so there is no separate
 * cropping step.
 */
#include "platform/media/ImageSquareScaling.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/PictureReading.h"

namespace platform::media {

namespace {

// Cairo hands over the PNG in pieces; closure is the vector that collects them in order.
cairo_status_t appendSquareBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<ui::uikit::Image> aspectFilledSquare(const ui::uikit::Image& image, double side) {
  if (side < 1) return std::nullopt;
  auto decoded = decodedPicture(image);
  if (!decoded) return std::nullopt;
  const ui::Size whole = decoded->size();
  if (whole.width <= 0 || whole.height <= 0) return std::nullopt;
  // The shorter side fits exactly and the longer one overflows: 400 × 200 at side 100 gives scale
  // 0.5 and 200 × 100 drawn from x = -50, losing 50 at each end.
  const double scale = side / std::min(whole.width, whole.height);
  const ui::Size drawn{whole.width * scale, whole.height * scale};
  const int length = static_cast<int>(std::lround(side));
  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, length, length), cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), cairo_destroy);
  decoded->draw(cr.get(), ui::Rect{{(side - drawn.width) / 2, (side - drawn.height) / 2}, drawn});
  cairo_surface_flush(surface.get());
  auto png = std::make_shared<std::vector<std::uint8_t>>();
  if (cairo_surface_write_to_png_stream(surface.get(), appendSquareBytes, png.get()) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return ui::uikit::Image::fromBytes(std::move(png), {side, side});
}

}  // namespace platform::media
