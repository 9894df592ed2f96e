#pragma once

#include <cairo.h>

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// Composites `group` (a recording surface in the device space of `cr`) onto `cr` after changing its pixels by
// `filter`. Only the part of the group inside the clip of `cr` is turned into pixels.
void paintFiltered(cairo_t* cr, cairo_surface_t* group, const draw::PushColorFilter& filter);

// Changes the premultiplied pixels of an ARGB32 image surface in place.
void filterPixels(cairo_surface_t* argb, const draw::PushColorFilter& filter);

}  // namespace platform::ui
