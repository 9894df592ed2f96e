#include "platform/ui/render/FrameSurface.h"

#include <cmath>
#include <cstring>

#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DrawGroups.h"
#include "platform/ui/render/FrameSurfaceParts.h"

namespace platform::ui {

namespace {

// Shifts the pixels of `area` by (dx, dy); what would come from outside the area is left as it was.
void movePixels(cairo_surface_t* surface, const PixelRect& area, int dx, int dy) {
  const PixelRect whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  const PixelRect from = area.intersection(whole);
  const PixelRect to = from.intersection(from.offsetBy(dx, dy));
  if (to.empty()) return;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::size_t rowBytes = std::size_t(to.x1 - to.x0) * 4;
  auto row = [&](int y, int x) { return data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4; };
  // Rows are copied in the order that reads each before it is written over.
  if (dy > 0) {
    for (int y = to.y1 - 1; y >= to.y0; --y) std::memmove(row(y, to.x0), row(y - dy, to.x0 - dx), rowBytes);
  } else {
    for (int y = to.y0; y < to.y1; ++y) std::memmove(row(y, to.x0), row(y - dy, to.x0 - dx), rowBytes);
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

FrameSurface::~FrameSurface() { drop(); }

void FrameSurface::drop() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  drawn_ = {};
}

cairo_surface_t* FrameSurface::draw(const DisplayList& list, double scale) {
  if (!(scale > 0)) return nullptr;
  const int width = int(std::ceil(list.size.width * scale)), height = int(std::ceil(list.size.height * scale));
  if (width <= 0 || height <= 0) return nullptr;
  if (surface_ &&
      (cairo_image_surface_get_width(surface_) != width || cairo_image_surface_get_height(surface_) != height))
    drop();
  bool fresh = !surface_;
  if (fresh) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      drop();
      return nullptr;
    }
  }
  FrameDigest digest = digestOf(list, scale, images_);
  if (fresh) {
    change_ = FrameChange{};
    change_.whole = true;
  } else {
    change_ = changeBetween(drawn_, digest);
  }
  drawn_ = std::move(digest);

  CairoPainter painter(images_);
  cairo_t* cr = cairo_create(surface_);
  if (change_.whole) {
    painter.paint(list, cr, scale);
  } else {
    if (change_.move) movePixels(surface_, change_.move->area, change_.move->dx, change_.move->dy);
    const std::vector<std::size_t> closing =
        change_.damaged.empty() ? std::vector<std::size_t>{} : closingPops(list.commands);
    for (const auto& r : change_.damaged) {
      cairo_save(cr);
      cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      cairo_clip(cr);
      // Only what reaches the rectangle: a group far from it would still be made and put down whole.
      painter.paint(partReaching(list, drawn_, closing, r), cr, scale);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
  return surface_;
}

}  // namespace platform::ui
