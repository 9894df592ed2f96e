/*
 * Draws a two-colour PNG into memory with cairo and reads single pixels back out of such bytes.
 * Both ways go through cairo's stream callbacks, whose closure pointer is the byte vector when
 * writing and a PngReader when reading.
 */
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/uikit/Image.h"

namespace platform::media::testing {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Cairo hands the PNG over in pieces, so a call adds to what earlier calls left in the vector.
inline cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A PNG picture `width` by `height` whose left half is red and right half blue.
inline ui::uikit::Image halvesPicture(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  // An odd width puts the edge inside a column: 5 gives 2.5, so column 2 mixes both colours.
  cairo_rectangle(cr, 0, 0, width / 2.0, height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  cairo_surface_write_to_png_stream(surface, appendPng, bytes.get());
  cairo_surface_destroy(surface);
  return ui::uikit::Image::fromBytes(bytes, {static_cast<double>(width), static_cast<double>(height)});
}

struct PngReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

inline cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Cairo wants exactly `length` bytes, so a short rest is an error: at 96 of 100 bytes, a read of
  // 8 fails.
  if (reader->at + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(reader->bytes->begin() + static_cast<std::ptrdiff_t>(reader->at), length, data);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The colour of a byte picture's pixel, if the bytes are a PNG.
inline std::optional<Rgb> pixel(const ui::uikit::Image& image, int x, int y) {
  if (!image.source.bytes) return std::nullopt;
  PngReader reader{image.source.bytes.get()};
  // A failed decode still returns a surface, one that carries the error, so the status is checked
  // before use and the surface destroyed either way.
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
  std::optional<Rgb> out;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(surface) &&
      y < cairo_image_surface_get_height(surface)) {
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    out =
        Rgb{static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace platform::media::testing
