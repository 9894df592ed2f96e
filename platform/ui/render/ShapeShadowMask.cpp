/*
 * Makes the soft A8 masks that shadows are composited from. One route fills a shape and blurs the
 * whole surface. The other computes a plain rectangle from two one-dimensional blurs, then
 * subtracts a small blurred patch at each rounded corner. shapeShadowMask picks the route by
 * shape, sigma and estimated area, and returns to the first when a patch's surfaces cannot be
 * made. No state is kept between calls, and the caller owns the surface returned.
 */
#include "platform/ui/render/ShapeShadowMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ui/render/CairoPainterShadow.h"
#include "platform/ui/render/CairoPainterShapes.h"

namespace platform::ui {

namespace {

// How far along each edge a rounded corner reaches (continuous corners start 1.528 radii out).
constexpr double kContinuousCornerReach = 1.528;

// Cairo reports failure through an error surface, not a null pointer, so the status decides; the
// error surface is released and null returned.
cairo_surface_t* newMask(int width, int height) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) return mask;
  cairo_surface_destroy(mask);
  return nullptr;
}

// `shape` filled into `mask`, whose (0, 0) is at (x0, y0) of the shape's pixels.
void fillShape(cairo_surface_t* mask, const Shape& shape, int x0 = 0, int y0 = 0) {
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, -x0, -y0);
  appendShapePath(cr, shape);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
}

// How much of each of `count` pixels the span [start, start + length) covers, out of 255, blurred.
std::vector<std::uint8_t> blurredSpan(int count, double start, double length, double sigma) {
  // A negative count would turn into a huge size, hence the floor at zero.
  std::vector<std::uint8_t> samples(std::size_t(std::max(count, 0)));
  const double end = start + length;
  for (int i = 0; i < count; ++i) {
    // The overlap of pixel [i, i + 1) with the span. With start 1.25 and length 2, pixels 0 to 3
    // get 0, 0.75, 1 and 0.25, stored as 0, 191, 255 and 64.
    const double covered = std::clamp(std::min(double(i + 1), end) - std::max(double(i), start), 0.0, 1.0);
    samples[std::size_t(i)] = std::uint8_t(std::lround(covered * 255));
  }
  blurAlphaRow(samples.data(), count, sigma);
  return samples;
}

// a * b / 255, rounded, for a and b up to 255.
inline std::uint8_t product(unsigned a, unsigned b) {
  // Divides by 255 with shifts alone: 200 * 100 gives p = 20128, then (20128 + 78) >> 8 = 78, and
  // 20000 / 255 is 78.4. A factor of 255 leaves the other unchanged.
  const unsigned p = a * b + 128;
  return std::uint8_t((p + (p >> 8)) >> 8);
}

void fillWithProductOfSpans(cairo_surface_t* mask, const Rect& rect, double sigma) {
  // Cairo needs a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(mask);
  const int width = cairo_image_surface_get_width(mask), height = cairo_image_surface_get_height(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  const std::vector<std::uint8_t> across = blurredSpan(width, rect.minX(), rect.width(), sigma);
  const std::vector<std::uint8_t> down = blurredSpan(height, rect.minY(), rect.height(), sigma);
  std::uint8_t* data = cairo_image_surface_get_data(mask);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = data + std::ptrdiff_t(y) * stride;
    const unsigned factor = down[std::size_t(y)];
    // Rows beyond the blur's reach are cleared without multiplying. Only `width` bytes are
    // written, as the rest of the stride is padding.
    if (factor == 0) {
      std::memset(row, 0, std::size_t(width));
      continue;
    }
    for (int x = 0; x < width; ++x) row[x] = product(across[std::size_t(x)], factor);
  }
  cairo_surface_mark_dirty(mask);
}

// Half-open: x1 and y1 lie just past the last pixel. An empty or inverted box has area 0.
struct PixelBox {
  int x0, y0, x1, y1;
  int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// What the rounding takes off the rectangle within `corner`, blurred, taken off `mask`. The blur of what lies
// within `corner` reaches no further than `margin` around it.
bool takeOffBlurredCorner(cairo_surface_t* mask, const Shape& shape, const PixelBox& corner, int margin, double sigma) {
  const int width = cairo_image_surface_get_width(mask), height = cairo_image_surface_get_height(mask);
  // Cut to the mask, so the loop that writes back into it cannot run past its edges.
  const PixelBox around{std::max(0, corner.x0 - margin), std::max(0, corner.y0 - margin),
                        std::min(width, corner.x1 + margin), std::min(height, corner.y1 + margin)};
  const int w = around.x1 - around.x0, h = around.y1 - around.y0;
  cairo_surface_t* square = newMask(w, h);
  cairo_surface_t* rounded = newMask(w, h);
  // Either surface may have failed alone, so each is released only if it exists. `mask` has not
  // been touched for this corner yet.
  if (!square || !rounded) {
    if (square) cairo_surface_destroy(square);
    if (rounded) cairo_surface_destroy(rounded);
    return false;
  }
  // Both drawn alike (the rectangle as the same kind of path), so their straight edges cancel.
  Shape squared = shape;
  squared.cornerRadius = 0;
  for (auto [surface, outline] : {std::pair{square, squared}, std::pair{rounded, shape}}) {
    cairo_t* cr = cairo_create(surface);
    // The clip is set in the surface's own pixels, before the translation to the shape's. It keeps
    // the other corners' rounding out of this patch.
    cairo_rectangle(cr, corner.x0 - around.x0, corner.y0 - around.y0, corner.x1 - corner.x0, corner.y1 - corner.y0);
    cairo_clip(cr);
    cairo_translate(cr, -around.x0, -around.y0);
    appendShapePath(cr, outline);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  cairo_surface_flush(square);
  cairo_surface_flush(rounded);
  std::uint8_t* cut = cairo_image_surface_get_data(square);
  const std::uint8_t* kept = cairo_image_surface_get_data(rounded);
  const int stride = cairo_image_surface_get_stride(square);
  // Both surfaces have one size and so one stride; padding is processed too, harmlessly. A pixel
  // at 255 in the square and 100 in the rounded shape leaves 155 to take off.
  for (int i = 0; i < stride * h; ++i) cut[i] = std::uint8_t(std::max(0, cut[i] - kept[i]));
  cairo_surface_mark_dirty(square);
  blurAlpha(square, sigma);
  // `cut` still points at these pixels, which now hold the blurred difference.
  cairo_surface_flush(square);
  cairo_surface_flush(mask);
  std::uint8_t* out = cairo_image_surface_get_data(mask);
  const int outStride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = out + std::ptrdiff_t(y + around.y0) * outStride + around.x0;
    const std::uint8_t* off = cut + std::ptrdiff_t(y) * stride;
    // Patches of neighbouring corners may overlap; each subtracts its own share, and the shares
    // add up because blurring is linear. Rounding could push the result below zero, where a byte
    // would wrap to nearly opaque, so it stops at 0.
    for (int x = 0; x < w; ++x) row[x] = std::uint8_t(std::max(0, row[x] - off[x]));
  }
  cairo_surface_mark_dirty(mask);
  cairo_surface_destroy(square);
  cairo_surface_destroy(rounded);
  return true;
}

}  // namespace

// Takes any kind of shape, which is why shapeShadowMask falls back on it.
cairo_surface_t* shapeShadowMaskByBlurring(const Shape& shape, int width, int height, double sigma) {
  cairo_surface_t* mask = newMask(width, height);
  if (!mask) return nullptr;
  fillShape(mask, shape);
  blurAlpha(mask, sigma);
  return mask;
}

cairo_surface_t* shapeShadowMask(const Shape& shape, int width, int height, double sigma) {
  const Rect& r = shape.rect;
  // Written as a negation so that a sigma that is not a number also takes the plain route.
  if (!(sigma > 0.3) || (shape.kind != Shape::Kind::Rect && shape.kind != Shape::Kind::RoundedRect))
    return shapeShadowMaskByBlurring(shape, width, height, sigma);
  // A radius cannot exceed half the shorter side: 40 on a 100 x 50 rectangle counts as 25.
  const double radius = shape.kind == Shape::Kind::RoundedRect
                            ? std::clamp(shape.cornerRadius, 0.0, std::min(r.width(), r.height()) / 2)
                            : 0;
  const double reach = radius * (shape.cornerStyle == CornerStyle::Continuous ? kContinuousCornerReach : 1.0);
  // The corners' squares, a pixel larger than what the rounding touches.
  const int left = int(std::floor(r.minX())), top = int(std::floor(r.minY()));
  const int right = int(std::ceil(r.maxX())), bottom = int(std::ceil(r.maxY()));
  // A radius of 12 gives 13 for circular corners and 20 for continuous ones, whose reach is 18.3.
  const int along = int(std::ceil(reach)) + 1;
  // Three sigmas and a pixel: sigma 4 gives 13.
  const int margin = int(std::ceil(3 * sigma)) + 1;
  const PixelBox corners[] = {{left, top, left + along, top + along},
                              {right - along, top, right, top + along},
                              {left, bottom - along, left + along, bottom},
                              {right - along, bottom - along, right, bottom}};
  // Radius 12 and sigma 4 make each circular corner's patch 39 x 39, 6084 pixels for four. Twice
  // that is well under a 326 x 226 mask, so patches win; in an 86 x 66 mask of 5676 pixels the
  // whole blur does. Overlaps and parts outside the mask are counted too.
  int aroundCorners = 0;
  for (const auto& corner : corners)
    aroundCorners += PixelBox{corner.x0 - margin, corner.y0 - margin, corner.x1 + margin, corner.y1 + margin}.area();
  // Corners that meet, or whose blur is most of the mask, cost no less than the whole blur.
  if (reach > 0 && (2 * along > right - left || 2 * along > bottom - top || 2 * aroundCorners > width * height))
    return shapeShadowMaskByBlurring(shape, width, height, sigma);

  cairo_surface_t* mask = newMask(width, height);
  if (!mask) return nullptr;
  fillWithProductOfSpans(mask, r, sigma);
  if (reach > 0)
    for (const auto& corner : corners)
      if (!takeOffBlurredCorner(mask, shape, corner, margin, sigma)) {
        // Earlier corners may already be taken off this mask, so it is discarded and the shape
        // started afresh.
        cairo_surface_destroy(mask);
        return shapeShadowMaskByBlurring(shape, width, height, sigma);
      }
  return mask;
}

}  // namespace platform::ui
