#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// Whether `point` lies inside the outline, as a fill of it would cover it; hit testing uses it for content
// and clip shapes. Curves are followed closely enough for a finger, not to the pixel.
bool shapeContains(const Shape& shape, Point point);

}  // namespace platform::ui
