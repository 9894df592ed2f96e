#include "platform/ui/render/CairoPainterShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::ui {

namespace {

// One running-sum box pass of width 2 * half + 1 over `count` samples `stride` apart, edges reading as clear.
void boxPass(std::uint8_t* data, int count, int stride, int half, std::vector<std::uint8_t>& scratch) {
  if (half <= 0 || count <= 0) return;
  scratch.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) scratch[std::size_t(i)] = data[std::ptrdiff_t(i) * stride];
  const int width = 2 * half + 1;
  int sum = 0;
  for (int i = 0; i <= std::min(half, count - 1); ++i) sum += scratch[std::size_t(i)];
  for (int i = 0; i < count; ++i) {
    data[std::ptrdiff_t(i) * stride] = std::uint8_t((sum + width / 2) / width);
    const int add = i + half + 1, drop = i - half;
    if (add < count) sum += scratch[std::size_t(add)];
    if (drop >= 0) sum -= scratch[std::size_t(drop)];
  }
}

}  // namespace

void blurAlpha(cairo_surface_t* a8, double sigma) {
  if (!(sigma > 0.3)) return;
  cairo_surface_flush(a8);
  std::uint8_t* data = cairo_image_surface_get_data(a8);
  const int width = cairo_image_surface_get_width(a8), height = cairo_image_surface_get_height(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  // Three boxes of width w have the variance of a Gaussian of sigma when 3 (w^2 - 1) / 12 = sigma^2.
  const int half = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<std::uint8_t> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) boxPass(data + std::ptrdiff_t(y) * stride, width, 1, half, scratch);
    for (int x = 0; x < width; ++x) boxPass(data + x, height, stride, half, scratch);
  }
  cairo_surface_mark_dirty(a8);
}

void paintShadow(cairo_t* cr, cairo_surface_t* group, const Color& color, double radius, double dx, double dy) {
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(group, &x, &y, &w, &h);
  if (!(w > 0 && h > 0)) return;
  // The blur radius reads as about two standard deviations.
  const double sigma = radius / 2;
  const int margin = int(std::ceil(3 * sigma)) + 1;
  // Only the part of the group whose shadow can land inside the clip is blurred, so a shadow on a long list
  // costs what shows of it.
  double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
  const double x0f = std::max(x, clipX0 - dx - margin), y0f = std::max(y, clipY0 - dy - margin);
  const double x1f = std::min(x + w, clipX1 - dx + margin), y1f = std::min(y + h, clipY1 - dy + margin);
  if (!(x1f > x0f && y1f > y0f)) return;
  const int x0 = int(std::floor(x0f)) - margin, y0 = int(std::floor(y0f)) - margin;
  const int width = int(std::ceil(x1f)) + margin - x0, height = int(std::ceil(y1f)) + margin - y0;
  cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(alpha) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(alpha);
  cairo_t* acr = cairo_create(alpha);
  cairo_set_source_surface(acr, group, -x0, -y0);
  cairo_paint(acr);
  cairo_destroy(acr);
  blurAlpha(alpha, sigma);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  cairo_mask_surface(cr, alpha, x0 + dx, y0 + dy);
  cairo_surface_destroy(alpha);
}

}  // namespace platform::ui
