/*
 * Keeps one Cairo image surface alive from frame to frame, either its own or one wrapped round a
 * lent buffer. Both entry points first decide whether that surface still fits the list, drop it if
 * not, and then hand over to one shared paint step. That step digests the new list, compares it
 * with the digest of the frame already in the pixels and repaints the difference. Surface and
 * digest must therefore change together, or the comparison would describe pixels that are not
 * there.
 */
#include "platform/ui/render/FrameSurface.h"

#include <cmath>

#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DrawGroups.h"
#include "platform/ui/render/FrameSurfaceParts.h"
#include "platform/ui/render/PixelMove.h"

namespace platform::ui {

FrameSurface::~FrameSurface() { drop(); }

// The digest goes with the surface, as it describes those pixels. Destroying a surface made over a
// lent buffer leaves the buffer's memory alone.
void FrameSurface::drop() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  lent_ = nullptr;
  drawn_ = {};
}

namespace {
bool pixelSize(const DisplayList& list, double scale, int& width, int& height) {
  // Written as a negation so that a NaN scale is refused too. Sizes round up: 100.5 points at
  // scale 1.5 are 150.75, so 151 pixels.
  if (!(scale > 0)) return false;
  width = int(std::ceil(list.size.width * scale));
  height = int(std::ceil(list.size.height * scale));
  return width > 0 && height > 0;
}
}  // namespace

cairo_surface_t* FrameSurface::draw(const DisplayList& list, double scale) {
  int width = 0, height = 0;
  if (!pixelSize(list, scale, width, height)) return nullptr;
  if (surface_ &&
      (lent_ || cairo_image_surface_get_width(surface_) != width || cairo_image_surface_get_height(surface_) != height))
    drop();
  bool fresh = !surface_;
  if (fresh) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      drop();
      return nullptr;
    }
  }
  paint(list, scale, fresh);
  return surface_;
}

bool FrameSurface::drawInto(const DisplayList& list, double scale, LentPixels pixels) {
  int width = 0, height = 0;
  if (!pixelSize(list, scale, width, height) || !pixels.data || pixels.width != width || pixels.height != height ||
      pixels.stride < width * 4 || pixels.stride % 4 != 0)
    return false;
  // The old digest speaks for this buffer only if address, size and stride are unchanged and the
  // lender kept the contents; otherwise everything is painted.
  if (surface_ &&
      (lent_ != pixels.data || !pixels.keptSinceLastDraw || cairo_image_surface_get_width(surface_) != width ||
       cairo_image_surface_get_height(surface_) != height || cairo_image_surface_get_stride(surface_) != pixels.stride))
    drop();
  bool fresh = !surface_;
  if (fresh) {
    surface_ = cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32, width, height, pixels.stride);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      drop();
      return false;
    }
    lent_ = pixels.data;
    // Whatever the buffer held goes, as a surface of its own starts clear.
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
  } else {
    // Its lender may have written to it; Cairo reads it afresh.
    cairo_surface_mark_dirty(surface_);
  }
  paint(list, scale, fresh);
  return true;
}

void FrameSurface::paint(const DisplayList& list, double scale, bool fresh) {
  FrameDigest digest = digestOf(list, scale, images_);
  if (fresh) {
    change_ = FrameChange{};
    change_.whole = true;
  } else {
    change_ = changeBetween(drawn_, digest);
  }
  // Replaced only after the comparison, which needs the old digest; partReaching below then reads
  // the new one from here.
  drawn_ = std::move(digest);

  CairoPainter painter(images_);
  cairo_t* cr = cairo_create(surface_);
  if (change_.whole) {
    painter.paint(list, cr, scale);
  } else {
    // Has to come before the repainting, or the shift would carry freshly painted pixels along.
    if (change_.move) movePixels(surface_, change_.move->area, change_.move->dx, change_.move->dy);
    const std::vector<std::size_t> closing =
        change_.damaged.empty() ? std::vector<std::size_t>{} : closingPops(list.commands);
    for (const auto& r : change_.damaged) {
      // Cairo clips only ever shrink, so without the save and restore a second rectangle would be
      // cut down to its overlap with the first.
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
}

}  // namespace platform::ui
