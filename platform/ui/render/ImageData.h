#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <cairo.h>

#include "platform/ui/Geometry.h"

typedef struct _RsvgHandle RsvgHandle;

namespace platform::ui {

// A decoded picture: a raster (PNG, JPEG and what else gdk-pixbuf reads) or an SVG document kept as vectors
// so it stays sharp at every scale.
class ImageData {
public:
  // Nothing for bytes that are no image; SVG is recognised by its content.
  static std::shared_ptr<const ImageData> decode(std::span<const std::uint8_t> bytes, double pixelsPerPoint = 1);
  static std::shared_ptr<const ImageData> load(const std::string& path, double pixelsPerPoint = 1);
  ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // The picture's own size in points.
  Size size() const { return size_; }
  bool isVector() const { return svg_ != nullptr; }

  // Draws the whole picture stretched onto `target` (user space of `cr`).
  void draw(cairo_t* cr, const Rect& target) const;

private:
  ImageData() = default;
  cairo_surface_t* raster_ = nullptr;
  RsvgHandle* svg_ = nullptr;
  Size size_;
};

}  // namespace platform::ui
