/*
 * Finds QR codes by flattening a camera frame to 8-bit grey and scanning that with zbar.
 * MetadataOutput runs the scan inside the frame callback, on the thread that delivers the frame,
 * and hands the texts to its delegate as one batch. A frame that is empty or not in a 32-bit pixel
 * format gives no codes.
 */
#include "platform/media/QRCodeReader.h"

#include <zbar.h>

#include <memory>

namespace platform::media {

namespace {

// Luminance of premultiplied pixels laid over white, so a transparent margin reads as paper.
std::vector<std::uint8_t> greyOverWhite(cairo_surface_t* surface, int width, int height) {
  // Pending cairo drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  std::vector<std::uint8_t> grey(std::size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes and may exceed width * 4, so each row is located by stride and not by
    // pixel count.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      // RGB24 leaves the top byte undefined, so those pixels count as opaque.
      const unsigned a = hasAlpha ? (pixel >> 24) & 0xff : 0xff;
      const unsigned r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      // The colours are already multiplied by alpha, so adding 255 - a supplies the white behind
      // them. Black at alpha 128 gives 0 + 127 = 127, and a fully transparent pixel gives 255.
      const unsigned luma = (r * 299 + g * 587 + b * 114) / 1000 + (255 - a);
      grey[std::size_t(y) * width + x] = std::uint8_t(luma > 255 ? 255 : luma);
    }
  }
  return grey;
}

}  // namespace

std::vector<std::string> readQRCodes(const CameraFrame& frame) {
  std::vector<std::string> codes;
  if (frame.isEmpty()) return codes;
  const auto format = cairo_image_surface_get_format(frame.surface());
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return codes;
  const int width = frame.width(), height = frame.height();
  auto grey = greyOverWhite(frame.surface(), width, height);

  std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  // ZBAR_NONE addresses every symbology, so this must come before QR codes are switched back on.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(zbar::zbar_image_create(),
                                                                           zbar::zbar_image_destroy);
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
  // With no cleanup handler zbar does not free the pixels. `grey` stays their owner and has to
  // outlive the scan.
  zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return codes;
  for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
       symbol = zbar::zbar_symbol_next(symbol)) {
    if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
    // The explicit length keeps zero bytes that a code's data may contain.
    codes.emplace_back(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
  }
  return codes;
}

void MetadataOutput::captureSessionDidOutput(const CameraFrame& frame) {
  // Without a delegate the frame is not scanned at all.
  if (!delegate_) return;
  auto texts = readQRCodes(frame);
  std::vector<MachineReadableCode> codes;
  for (auto& text : texts) codes.push_back({.stringValue = std::move(text)});
  delegate_(codes);
}

}  // namespace platform::media
