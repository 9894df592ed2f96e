#pragma once

#include <cairo.h>

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// Replaces the current path of `cr` with the outline of `shape`. Rounded corners are clamped to half the
// shorter side; continuous corners start further along each edge and bend more gently than a circular arc.
void appendShapePath(cairo_t* cr, const Shape& shape);

}  // namespace platform::ui
