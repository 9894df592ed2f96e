#pragma once

#include <cairo.h>

#include <cmath>

namespace platform::ui {

// Where a recording drew, in device pixels.
struct RecordedExtent {
  double x = 0, y = 0, width = 0, height = 0;
  // False when Cairo could not bound the drawing; the extent is then the target's clip, grown.
  bool bounded = true;

  bool empty() const { return !(width > 0 && height > 0); }
  // False for an unbounded drawing on a target whose clip has no bounds either (another recording).
  bool finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height); }
};

// The extent of what `recording` drew, to be composited on `target` (whose matrix is the identity). Cairo can't
// bound some drawing (a group pushed inside a recording and composited back, a paint with no clip) and then
// reports a negative size; such a recording is taken to cover the target's clip grown by `reach` pixels on every
// side, the most of it that can show there.
RecordedExtent recordedExtent(cairo_surface_t* recording, cairo_t* target, double reach = 0);

}  // namespace platform::ui
