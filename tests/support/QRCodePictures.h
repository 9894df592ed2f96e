#pragma once

#include <cairo.h>
#include <qrencode.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/CameraDevice.h"

namespace yumbora::testing::qr_code_pictures {

// `text` as a QR code made by libqrencode: black modules of `scale` pixels on a white square with a quiet zone
// of four modules, centred on a `side`-pixel white picture (the code's own size when `side` is smaller).
inline std::shared_ptr<cairo_surface_t> qrSurface(const std::string& text, int scale = 6, int side = 0) {
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (!code) return nullptr;
  const int codeSide = (code->width + 8) * scale;
  if (side < codeSide) side = codeSide;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const int origin = (side - code->width * scale) / 2;
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)
        cairo_rectangle(cr, origin + x * scale, origin + y * scale, scale, scale);
  cairo_fill(cr);
  cairo_destroy(cr);
  QRcode_free(code);
  cairo_surface_flush(surface);
  return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

inline platform::media::CameraFrame qrFrame(const std::string& text, int scale = 6, int side = 0) {
  return platform::media::CameraFrame(qrSurface(text, scale, side));
}

// The same picture written as a PNG file.
inline bool writeQrPng(const std::string& text, const std::filesystem::path& path, int scale = 6, int side = 0) {
  auto surface = qrSurface(text, scale, side);
  return surface && cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace yumbora::testing::qr_code_pictures
