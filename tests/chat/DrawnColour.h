/*
 * Writes the host's picture to a temporary PNG, loads it back through cairo and reads one pixel,
 * so a test sees what was painted.
 */
#pragma once

// The colour a test host draws at one point, read back from its PNG.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ui/host/TestHost.h"

namespace yumbora::testing {

struct DrawnColour {
  // Stays at -1, outside 0 to 255, when the PNG can't be written or read or the point lies off the
  // picture.
  int red = -1, green = -1, blue = -1;
};

inline DrawnColour drawnColourAt(const platform::ui::TestHost& host, platform::ui::Point point) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("yumbora-drawn-colour-" + std::to_string(reinterpret_cast<std::uintptr_t>(&host)) + ".png");
  if (!host.writePng(path.string())) return {};
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  std::filesystem::remove(path);
  DrawnColour colour;
  const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
      x < cairo_image_surface_get_width(surface) && y < cairo_image_surface_get_height(surface)) {
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels. A pixel of
    // 0xff336699 then gives 51, 102 and 153.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                             y * cairo_image_surface_get_stride(surface));
    const std::uint32_t pixel = row[x];
    colour = {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
              static_cast<int>(pixel & 0xff)};
  }
  cairo_surface_destroy(surface);
  return colour;
}

}  // namespace yumbora::testing
