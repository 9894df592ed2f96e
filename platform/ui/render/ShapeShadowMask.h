#pragma once

#include <cairo.h>

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// The blurred A8 mask of a rectangle or rounded rectangle `shape` (in the mask's pixels, with room for the blur
// around it) in a new surface of `width` x `height`: the pixels blurAlpha gives for the shape filled, within
// rounding, made without blurring the whole area. A rectangle's blur is the product of the blurs of its two
// spans; a rounded one's is that less the blur of what its corners take off, blurred near each corner alone.
// Null if no surface could be made.
cairo_surface_t* shapeShadowMask(const Shape& shape, int width, int height, double sigma);

// The same mask made by filling the shape and blurring the whole surface with blurAlpha.
cairo_surface_t* shapeShadowMaskByBlurring(const Shape& shape, int width, int height, double sigma);

}  // namespace platform::ui
