#include "platform/ui/render/PixelMove.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

namespace {

// The shortest piece copied in one go: a move of a few pixels would otherwise take a copy per few rows.
constexpr int kShortestPiece = 64;

void copy(cairo_t* cr, cairo_surface_t* from, double x, double y, const PixelRect& to) {
  cairo_set_source_surface(cr, from, x, y);
  cairo_rectangle(cr, to.x0, to.y0, to.x1 - to.x0, to.y1 - to.y0);
  cairo_fill(cr);
}

// A surface of at least `width` by `height` pixels in `scratch`, or null when none can be made.
cairo_surface_t* scratchOf(cairo_surface_t*& scratch, int width, int height) {
  if (scratch && cairo_image_surface_get_width(scratch) >= width && cairo_image_surface_get_height(scratch) >= height)
    return scratch;
  if (scratch) cairo_surface_destroy(scratch);
  scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(scratch) == CAIRO_STATUS_SUCCESS) return scratch;
  cairo_surface_destroy(scratch);
  scratch = nullptr;
  return nullptr;
}

}  // namespace

void movePixels(cairo_surface_t* surface, const PixelRect& area, int dx, int dy, cairo_surface_t*& scratch) {
  const PixelRect whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  const PixelRect from = area.intersection(whole);
  const PixelRect to = from.intersection(from.offsetBy(dx, dy));
  if (to.empty() || (dx == 0 && dy == 0)) return;
  // Pieces are rows when the move goes up or down, else columns; taken from the side the move goes to, so each
  // piece is read before the pieces after it write over it.
  const bool rows = dy != 0;
  const int step = std::abs(rows ? dy : dx);
  const int piece = std::max(step, kShortestPiece);
  const bool forward = (rows ? dy : dx) < 0;
  const int first = rows ? to.y0 : to.x0, last = rows ? to.y1 : to.x1;
  cairo_surface_t* between = nullptr;
  if (step < kShortestPiece) {
    between = scratchOf(scratch, rows ? to.x1 - to.x0 : piece, rows ? piece : to.y1 - to.y0);
    if (!between) return;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_t* held = between ? cairo_create(between) : nullptr;
  if (held) cairo_set_operator(held, CAIRO_OPERATOR_SOURCE);
  for (int done = 0; done < last - first; done += piece) {
    const int start = forward ? first + done : std::max(first, last - done - piece);
    const int end = forward ? std::min(last, first + done + piece) : last - done;
    const PixelRect target = rows ? PixelRect{to.x0, start, to.x1, end} : PixelRect{start, to.y0, end, to.y1};
    if (!held) {
      copy(cr, surface, dx, dy, target);
      continue;
    }
    // The piece's source into the scratch surface's top-left, then from there into place.
    const PixelRect local{0, 0, target.x1 - target.x0, target.y1 - target.y0};
    copy(held, surface, -(target.x0 - dx), -(target.y0 - dy), local);
    copy(cr, between, target.x0, target.y0, target);
  }
  if (held) cairo_destroy(held);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

}  // namespace platform::ui
