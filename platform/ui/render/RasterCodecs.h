#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ui/render/RasterDecoder.h"

// The codec behind each format. The decoder checks a picture's structure before it reaches any of them.
namespace platform::ui::raster_codecs {

// The canvas a PNG's header claims, every animation frame checked to lie inside it.
std::optional<RasterHeader> walkPng(std::span<const std::uint8_t> bytes, const RasterLimits& limits);
std::optional<RasterHeader> walkGif(std::span<const std::uint8_t> bytes, const RasterLimits& limits);
// JPEG's size comes from its decoder's header read, which allocates no pixels.
std::optional<RasterHeader> readJpegHeader(std::span<const std::uint8_t> bytes);

std::optional<Raster> decodePng(std::span<const std::uint8_t> bytes, const RasterHeader& header);
std::optional<Raster> decodeJpeg(std::span<const std::uint8_t> bytes, const RasterHeader& header);
std::optional<Raster> decodeGif(std::span<const std::uint8_t> bytes, const RasterHeader& header);

// Straight RGBA bytes to Cairo's premultiplied native-endian ARGB words, in place.
void premultiplyRgbaRows(unsigned char* data, int width, int height, int stride);

}  // namespace platform::ui::raster_codecs
