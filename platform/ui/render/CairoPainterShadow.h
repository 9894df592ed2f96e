#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/ui/Color.h"
#include "platform/ui/render/ShadowLayerCache.h"

namespace platform::ui {

// Paints the blurred shadow of `group` (a recording in the device space of `cr`, whose matrix is the identity)
// in `color`, moved by (dx, dy) device pixels, and the group over it. `radius` is the blur radius in pixels.
// When the group went through a layer of its own, `made` gets the layer and the mask.
void paintShadowedGroup(cairo_t* cr, cairo_surface_t* group, const Color& color, double radius, double dx, double dy,
                        ShadowPixels* made = nullptr);

// Paints a shadowed group from its layer and mask (device space of `cr`, whose matrix is the identity).
void paintShadowPixels(cairo_t* cr, const ShadowPixels& pixels, const Color& color, double dx, double dy);

// Blurs an A8 surface in place with three box passes per axis, close to a Gaussian of `sigma` pixels.
void blurAlpha(cairo_surface_t* a8, double sigma);

// The same three box passes along one row of `count` samples alone, the ends reading as clear.
void blurAlphaRow(std::uint8_t* samples, int count, double sigma);

}  // namespace platform::ui
