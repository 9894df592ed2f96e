/*
 * Cuts a rectangle out of a picture, and finds the centred square of a size. Cropping decodes the
 * picture, clamps the rectangle, draws the picture onto a surface of the crop's size and encodes
 * that surface as PNG in memory.
 */
#include "platform/media/ImageCropping.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/PictureReading.h"

namespace platform::media {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<ui::uikit::Image> croppedImage(const ui::uikit::Image& image, ui::Rect crop) {
  auto decoded = decodedPicture(image);
  if (!decoded) return std::nullopt;
  const ui::Size whole = decoded->size();
  // In a 100 by 80 picture, a 50 by 100 crop at (-10, 20) gives left 0, top 20, right 40 and
  // bottom 80, so the result is 40 by 60.
  const double left = std::max(0.0, crop.minX()), top = std::max(0.0, crop.minY());
  const double right = std::min(whole.width, crop.maxX()), bottom = std::min(whole.height, crop.maxY());
  const int width = static_cast<int>(std::lround(right - left)), height = static_cast<int>(std::lround(bottom - top));
  if (width <= 0 || height <= 0) return std::nullopt;

  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), cairo_destroy);
  // The negative offset puts the crop's top left corner at the surface's origin, and the surface's
  // edges cut off the rest.
  decoded->draw(cr.get(), ui::Rect{{-left, -top}, whole});
  cairo_surface_flush(surface.get());
  auto png = std::make_shared<std::vector<std::uint8_t>>();
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, png.get()) != CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return ui::uikit::Image::fromBytes(std::move(png), {static_cast<double>(width), static_cast<double>(height)});
}

ui::Rect centredSquare(ui::Size size) {
  // A 300 by 200 size gives a side of 200 at (50, 0).
  const double side = std::min(size.width, size.height);
  return {{(size.width - side) / 2, (size.height - side) / 2}, {side, side}};
}

}  // namespace platform::media
