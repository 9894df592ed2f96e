/*
 * Turns encoded picture bytes into rasters in stages: the leading bytes pick the format, that
 * format's reader yields a header, the limits are applied, and only then does a codec decode.
 * Decoding runs the probe itself, so a caller need not probe first. No state is kept between
 * calls.
 */
#include "platform/ui/render/RasterDecoder.h"

#include <cstring>

#include "platform/ui/render/RasterCodecs.h"

namespace platform::ui {

namespace {

bool rasterWithinLimits(const RasterHeader& h, const RasterLimits& limits) {
  return limits.fits(h.width, h.height, h.frames);
}

}  // namespace

// Takes over the caller's reference even on failure, so the caller must not destroy the surface
// afterwards.
SurfaceHandle adoptSurface(cairo_surface_t* surface) {
  if (!surface) return nullptr;
  // Cairo reports a failed creation through an error surface rather than null.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return SurfaceHandle(surface, cairo_surface_destroy);
}

std::optional<RasterFormat> sniffRaster(std::span<const std::uint8_t> b) {
  static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return RasterFormat::Png;
  if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return RasterFormat::Jpeg;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return RasterFormat::Gif;
  return std::nullopt;
}

std::optional<RasterHeader> probeRaster(std::span<const std::uint8_t> bytes, const RasterLimits& limits) {
  auto format = sniffRaster(bytes);
  if (!format) return std::nullopt;
  std::optional<RasterHeader> header;
  switch (*format) {
    case RasterFormat::Png:
      header = raster_codecs::walkPng(bytes, limits);
      break;
    case RasterFormat::Gif:
      header = raster_codecs::walkGif(bytes, limits);
      break;
    case RasterFormat::Jpeg:
      header = raster_codecs::readJpegHeader(bytes);
      break;
  }
  // The JPEG reader is given no limits, so this is where its size is held to them.
  if (!header || !rasterWithinLimits(*header, limits)) return std::nullopt;
  return header;
}

std::optional<Raster> decodeRaster(std::span<const std::uint8_t> bytes, const RasterLimits& limits) {
  auto header = probeRaster(bytes, limits);
  if (!header) return std::nullopt;
  std::optional<Raster> raster;
  switch (header->format) {
    case RasterFormat::Png:
      raster = raster_codecs::decodePng(bytes, *header);
      break;
    case RasterFormat::Jpeg:
      raster = raster_codecs::decodeJpeg(bytes, *header);
      break;
    case RasterFormat::Gif:
      raster = raster_codecs::decodeGif(bytes, *header);
      break;
  }
  // What a codec made must be what was checked.
  if (!raster || raster->frames.empty() || raster->width != header->width || raster->height != header->height)
    return std::nullopt;
  return raster;
}

namespace raster_codecs {

void premultiplyRgbaRows(unsigned char* data, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    unsigned char* row = data + std::ptrdiff_t(y) * stride;
    auto* out = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
      // `in` and `out` share the same four bytes, so all channels are read before the word is
      // stored.
      const unsigned char* in = row + 4 * x;
      const std::uint32_t a = in[3];
      // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. The result
      // never exceeds alpha, as premultiplied pixels require.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
}

}  // namespace raster_codecs

}  // namespace platform::ui
