/*
 * Turns a download's bytes into a picture ready to draw, and judges whether the pixels kept suit a
 * given box. Decoding reads the raster, records its own size and a digest of the bytes, redraws a
 * still picture smaller when its box allows, and wraps each frame's surface. The two box checks
 * use the same target size as decoding does, so a picture decoded for a box passes the check for
 * that box.
 */
#include "platform/ui/remote/DecodedImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/ui/render/RasterDecoder.h"

namespace platform::ui::remote {

namespace {

// Cairo hands over the PNG in pieces, and the callback appends each to the vector behind
// `closure`. Null when the encoding fails.
std::shared_ptr<const std::vector<std::uint8_t>> framePng(cairo_surface_t* surface) {
  auto out = std::make_shared<std::vector<std::uint8_t>>();
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface, append, out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return out;
}

// The frame redrawn at `pixels` (smaller than it is), with Cairo's filter that averages what it shrinks.
SurfaceHandle shrunk(const SurfaceHandle& surface, Size pixels) {
  const int width = int(pixels.width), height = int(pixels.height);
  auto out = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (!out || cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(out.get());
  cairo_scale(cr, double(width) / cairo_image_surface_get_width(surface.get()),
              double(height) / cairo_image_surface_get_height(surface.get()));
  cairo_set_source_surface(cr, surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels where the filter samples past the border; otherwise the edges
  // would blend with transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (!drawn) return nullptr;
  // Pending drawing must reach the surface before its pixels are read directly.
  cairo_surface_flush(out.get());
  return out;
}

}  // namespace

Size pixelsToFill(Size size, Size box) {
  // Written as a negated test so that a NaN side also ends here. An empty box returns the whole
  // size.
  if (!(size.width > 0 && size.height > 0 && box.width > 0 && box.height > 0)) return size;
  // The larger ratio fills both sides: 4000x3000 in a 400x400 box gives max(0.1, 0.133), so
  // 534x400 is kept. The 1e-9 below stops a rounding error from turning 400 into 401.
  const double factor = std::max(box.width / size.width, box.height / size.height);
  if (factor >= 1) return size;
  // Whole pixels, rounded up so the box is filled, at least one each way.
  return {std::clamp(std::ceil(size.width * factor - 1e-9), 1.0, size.width),
          std::clamp(std::ceil(size.height * factor - 1e-9), 1.0, size.height)};
}

bool DecodedImage::covers(Size box) const {
  // Compared with what the picture can offer, not with the box itself, so a small picture kept
  // whole covers a larger box.
  const Size needed = pixelsToFill(size, box);
  return pixels.width >= needed.width && pixels.height >= needed.height;
}

bool DecodedImage::keepsFarMoreThan(Size box) const {
  // An animation is never shrunk, so decoding it again would save nothing.
  if (isAnimated() || !(box.width > 0 && box.height > 0)) return false;
  const Size needed = pixelsToFill(size, box);
  // With 100x100 needed, 150x150 (22500) is over the limit of 20000, while 140x140 (19600) is not.
  return pixels.width * pixels.height > 2 * needed.width * needed.height;
}

std::size_t DecodedImage::pixelBytes() const {
  std::size_t total = 0;
  for (const auto& frame : frames) total += frame.picture ? frame.picture->pixelBytes() : 0;
  return total;
}

std::shared_ptr<const DecodedImage> DecodedImage::decode(std::span<const std::uint8_t> bytes, Size box) {
  auto raster = decodeRaster(bytes);
  if (!raster) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->size = {double(raster->width), double(raster->height)};
  // std::hash need only agree within one run of the program, so this digest is not one to store.
  image->sourceDigest =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  image->sourceLength = bytes.size();
  image->pixels = image->size;
  const bool animated = raster->frames.size() > 1;
  if (!animated) {
    const Size kept = pixelsToFill(image->size, box);
    if (kept != image->size) {
      auto smaller = shrunk(raster->frames.front().surface, kept);
      if (!smaller) return nullptr;
      raster->frames.front().surface = std::move(smaller);
      image->pixels = kept;
    }
  }
  for (auto& frame : raster->frames) {
    // Measured at the picture's own size however many pixels it keeps.
    auto picture = ImageData::fromSurface(frame.surface, image->size);
    auto named = animated ? framePng(frame.surface.get()) : nullptr;
    // One frame that fails drops the whole picture, so an animation never plays with gaps.
    if (!picture || (animated && !named)) return nullptr;
    image->frames.push_back({std::move(named), std::move(picture), frame.duration});
  }
  return image;
}

}  // namespace platform::ui::remote
