/*
 * Asks Cairo for the ink box of a recording and, when its size comes back negative, answers with
 * the target's clip box instead.
 */
#include "platform/ui/render/RecordedExtent.h"

namespace platform::ui {

RecordedExtent recordedExtent(cairo_surface_t* recording, cairo_t* target, double reach) {
  RecordedExtent out;
  cairo_recording_surface_ink_extents(recording, &out.x, &out.y, &out.width, &out.height);
  if (out.width >= 0 && out.height >= 0) return out;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(target, &x0, &y0, &x1, &y1);
  // With a reach of 5, a clip from 0 to 100 gives x = -5 and width 110.
  return {x0 - reach, y0 - reach, x1 - x0 + 2 * reach, y1 - y0 + 2 * reach, false};
}

}  // namespace platform::ui
