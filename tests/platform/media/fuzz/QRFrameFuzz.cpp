// A camera frame as the QR reader gets it: any grey picture, not only a clean code, made into the RGB24
// frame a camera hands the capture session and read by zbar.
//
// Input: two bytes give the frame's width (1 to 1,280 pixels, little-endian, wrapped); the rest are its grey
// pixels, row by row, as many whole rows as they fill (up to a 1280 x 720 frame).
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/media/CameraDevice.h"
#include "platform/media/QRCodeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kWidest = 1280, kTallest = 720;
  if (size < 3) return 0;
  const int width = 1 + (data[0] | data[1] << 8) % kWidest;
  const std::size_t pixels = size - 2;
  const int height = static_cast<int>(std::min<std::size_t>(pixels / std::size_t(width), kTallest));
  if (height == 0) return 0;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  auto* row = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(row + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t grey = data[2 + std::size_t(y) * width + x];
      out[x] = grey << 16 | grey << 8 | grey;
    }
  }
  cairo_surface_mark_dirty(surface);
  platform::media::CameraFrame frame(std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy));
  (void)platform::media::readQRCodes(frame);
  return 0;
}
