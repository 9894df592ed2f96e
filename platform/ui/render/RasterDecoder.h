#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <cairo.h>

#include "platform/codecs/PictureCaps.h"

namespace platform::ui {

enum class RasterFormat { Png, Jpeg, Gif };

// What a picture may claim before any of its pixels are allocated: the caps the push picture plug-in holds
// pictures to as well.
using RasterLimits = codecs::PictureCaps;

// A picture's structure read without decoding it: the canvas, and the frames an animated GIF (or an
// animated PNG, shown by its still image) holds, each frame's rectangle already checked to lie inside the
// canvas and the whole within the limits.
struct RasterHeader {
  RasterFormat format;
  int width = 0;
  int height = 0;
  std::size_t frames = 1;
};

std::optional<RasterFormat> sniffRaster(std::span<const std::uint8_t> bytes);
// Nothing when the bytes are no PNG, JPEG or GIF, are malformed where the structure shows it, or claim more
// than the limits allow.
std::optional<RasterHeader> probeRaster(std::span<const std::uint8_t> bytes, const RasterLimits& limits = {});

using SurfaceHandle = std::shared_ptr<cairo_surface_t>;
SurfaceHandle adoptSurface(cairo_surface_t* surface);

struct RasterFrame {
  SurfaceHandle surface;  // premultiplied ARGB32, the canvas size
  double duration = 0;    // seconds; 0 for a still picture
};

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<RasterFrame> frames;
};

// Decodes a PNG, JPEG or GIF after `probeRaster` has accepted it: one frame for a still picture, every frame
// composited on the canvas for an animated GIF. Nothing for a picture that fails anywhere.
std::optional<Raster> decodeRaster(std::span<const std::uint8_t> bytes, const RasterLimits& limits = {});

}  // namespace platform::ui
