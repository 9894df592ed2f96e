#include "platform/ui/remote/DecodedImage.h"

#include "platform/ui/render/RasterDecoder.h"

namespace platform::ui::remote {

namespace {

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

}  // namespace

std::size_t DecodedImage::pixelBytes() const {
  std::size_t total = 0;
  for (const auto& frame : frames) total += frame.picture ? frame.picture->pixelBytes() : 0;
  return total;
}

std::shared_ptr<const DecodedImage> DecodedImage::decode(std::span<const std::uint8_t> bytes) {
  auto raster = decodeRaster(bytes);
  if (!raster) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->size = {double(raster->width), double(raster->height)};
  const bool animated = raster->frames.size() > 1;
  for (auto& frame : raster->frames) {
    auto picture = ImageData::fromSurface(frame.surface);
    auto named = animated ? framePng(frame.surface.get())
                          : std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    if (!picture || !named) return nullptr;
    image->frames.push_back({std::move(named), std::move(picture), frame.duration});
  }
  return image;
}

}  // namespace platform::ui::remote
