#include "platform/ui/render/CairoPainterShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/ui/render/RecordedExtent.h"
#include "platform/ui/render/ShadowMaskCache.h"

namespace platform::ui {

namespace {

// Rounded division of a box's sum by its width, looked up: sums never pass 255 * width. A whole row of sums
// is divided by a float multiplication instead, which vectorises, when that was checked to give the same
// answer for every possible sum.
class BoxAverage {
public:
  explicit BoxAverage(int width)
      : table_(std::size_t(255 * width + 1)),
        halfWidth_(float(width / 2)),
        scale_(float(1.0 / width) * (1.0f + 1.0f / (1 << 21))) {
    for (std::size_t sum = 0; sum < table_.size(); ++sum) {
      table_[sum] = std::uint8_t((int(sum) + width / 2) / width);
      multiplies_ = multiplies_ && byMultiplication(int(sum)) == table_[sum];
    }
  }

  void row(const int* sums, std::uint8_t* out, int count) const {
    if (!multiplies_) {
      for (int x = 0; x < count; ++x) out[x] = table_[std::size_t(sums[x])];
      return;
    }
    for (int x = 0; x < count; ++x) out[x] = byMultiplication(sums[x]);
  }

private:
  std::uint8_t byMultiplication(int sum) const { return std::uint8_t(int((float(sum) + halfWidth_) * scale_)); }

  std::vector<std::uint8_t> table_;
  float halfWidth_, scale_;
  bool multiplies_ = true;
};

// One running-sum box pass of width 2 * half + 1 along `rows` rows of `count` samples, edges reading as clear.
// The rows are walked side by side so their running sums don't wait on each other; the sums are divided a
// row at a time.
template <int rows>
void boxPassAlongRows(std::uint8_t* const* row, int count, int half, const BoxAverage& average,
                      std::vector<std::uint8_t>& scratch, std::vector<int>& boxSums) {
  scratch.resize(std::size_t(count) * rows);
  boxSums.resize(std::size_t(count) * rows);
  const std::uint8_t* in[rows];
  int* out[rows];
  int sum[rows];
  for (int r = 0; r < rows; ++r) {
    std::copy_n(row[r], count, scratch.data() + std::size_t(count) * std::size_t(r));
    in[r] = scratch.data() + std::size_t(count) * std::size_t(r);
    out[r] = boxSums.data() + std::size_t(count) * std::size_t(r);
    sum[r] = 0;
    for (int i = 0; i <= std::min(half, count - 1); ++i) sum[r] += in[r][i];
  }
  // Up to `headEnd` nothing leaves the box; from `tailStart` nothing enters it.
  const int headEnd = std::min(half, count), tailStart = std::max(headEnd, count - half - 1);
  int i = 0;
  for (; i < headEnd; ++i)
    for (int r = 0; r < rows; ++r) {
      out[r][i] = sum[r];
      if (i + half + 1 < count) sum[r] += in[r][i + half + 1];
    }
  for (; i < tailStart; ++i)
    for (int r = 0; r < rows; ++r) {
      out[r][i] = sum[r];
      sum[r] += in[r][i + half + 1] - in[r][i - half];
    }
  for (; i < count; ++i)
    for (int r = 0; r < rows; ++r) {
      out[r][i] = sum[r];
      if (i - half >= 0) sum[r] -= in[r][i - half];
    }
  for (int r = 0; r < rows; ++r) average.row(out[r], row[r], count);
}

void boxPassAlongEveryRow(std::uint8_t* data, int width, int height, int stride, int half, const BoxAverage& average,
                          std::vector<std::uint8_t>& scratch, std::vector<int>& boxSums) {
  constexpr int kSideBySide = 4;
  int y = 0;
  for (; y + kSideBySide <= height; y += kSideBySide) {
    std::uint8_t* rows[kSideBySide];
    for (int r = 0; r < kSideBySide; ++r) rows[r] = data + std::ptrdiff_t(y + r) * stride;
    boxPassAlongRows<kSideBySide>(rows, width, half, average, scratch, boxSums);
  }
  for (; y < height; ++y) {
    std::uint8_t* row = data + std::ptrdiff_t(y) * stride;
    boxPassAlongRows<1>(&row, width, half, average, scratch, boxSums);
  }
}

// The same pass down every column at once, a row at a time, so memory is read in order.
void boxPassDownColumns(std::uint8_t* data, int width, int height, int stride, int half, const BoxAverage& average,
                        std::vector<std::uint8_t>& scratch, std::vector<int>& sums) {
  const std::size_t rowBytes = std::size_t(width);
  scratch.resize(rowBytes * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(data + std::ptrdiff_t(y) * stride, rowBytes, scratch.data() + rowBytes * std::size_t(y));
  auto source = [&](int y) { return scratch.data() + rowBytes * std::size_t(y); };
  sums.assign(rowBytes, 0);
  for (int y = 0; y <= std::min(half, height - 1); ++y) {
    const std::uint8_t* in = source(y);
    for (int x = 0; x < width; ++x) sums[std::size_t(x)] += in[x];
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = data + std::ptrdiff_t(y) * stride;
    average.row(sums.data(), out, width);
    const int add = y + half + 1, drop = y - half;
    if (add < height) {
      const std::uint8_t* in = source(add);
      for (int x = 0; x < width; ++x) sums[std::size_t(x)] += in[x];
    }
    if (drop >= 0) {
      const std::uint8_t* in = source(drop);
      for (int x = 0; x < width; ++x) sums[std::size_t(x)] -= in[x];
    }
  }
}

}  // namespace

namespace {
// The half width of the three boxes that stand for a Gaussian of `sigma`: three boxes of width w have its
// variance when 3 (w^2 - 1) / 12 = sigma^2.
int boxHalfWidth(double sigma) { return std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2))); }
}  // namespace

void blurAlphaRow(std::uint8_t* samples, int count, double sigma) {
  if (!(sigma > 0.3) || count <= 0) return;
  const int half = boxHalfWidth(sigma);
  const BoxAverage average(2 * half + 1);
  std::vector<std::uint8_t> scratch;
  std::vector<int> sums;
  for (int pass = 0; pass < 3; ++pass) boxPassAlongRows<1>(&samples, count, half, average, scratch, sums);
}

void blurAlpha(cairo_surface_t* a8, double sigma) {
  if (!(sigma > 0.3)) return;
  cairo_surface_flush(a8);
  std::uint8_t* data = cairo_image_surface_get_data(a8);
  const int width = cairo_image_surface_get_width(a8), height = cairo_image_surface_get_height(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  if (width <= 0 || height <= 0) return;
  const int half = boxHalfWidth(sigma);
  const BoxAverage average(2 * half + 1);
  std::vector<std::uint8_t> scratch;
  std::vector<int> sums;
  for (int pass = 0; pass < 3; ++pass) {
    boxPassAlongEveryRow(data, width, height, stride, half, average, scratch, sums);
    boxPassDownColumns(data, width, height, stride, half, average, scratch, sums);
  }
  cairo_surface_mark_dirty(a8);
}

namespace {

// A group up to this many pixels (a screen of cards at 3x) is blurred whole and its mask kept, so a scroll that
// shows more or less of it finds the same mask; a larger one is blurred only where it can show.
constexpr double kLargestWholeShadow = 1200.0 * 2600.0;

struct ShadowArea {
  int x0, y0, width, height;
};

cairo_surface_t* newShadowSurface(cairo_format_t format, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

cairo_surface_t* groupAlpha(cairo_surface_t* group, const ShadowArea& area) {
  cairo_surface_t* alpha = newShadowSurface(CAIRO_FORMAT_A8, area.width, area.height);
  if (!alpha) return nullptr;
  cairo_t* acr = cairo_create(alpha);
  cairo_set_source_surface(acr, group, -area.x0, -area.y0);
  cairo_paint(acr);
  cairo_destroy(acr);
  return alpha;
}

// The alpha channel of the ARGB `layer` placed at (dx, dy) in an A8 surface of `area`'s size, clear around it.
cairo_surface_t* alphaOfLayer(cairo_surface_t* layer, int dx, int dy, const ShadowArea& area) {
  cairo_surface_t* alpha = newShadowSurface(CAIRO_FORMAT_A8, area.width, area.height);
  if (!alpha) return nullptr;
  cairo_surface_flush(alpha);
  cairo_surface_flush(layer);
  std::uint8_t* out = cairo_image_surface_get_data(alpha);
  const int outStride = cairo_image_surface_get_stride(alpha);
  const std::uint8_t* in = cairo_image_surface_get_data(layer);
  const int inStride = cairo_image_surface_get_stride(layer);
  const int width = cairo_image_surface_get_width(layer), height = cairo_image_surface_get_height(layer);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(in + std::ptrdiff_t(y) * inStride);
    std::uint8_t* target = out + std::ptrdiff_t(y + dy) * outStride + dx;
    for (int x = 0; x < width; ++x) target[x] = std::uint8_t(row[x] >> 24);
  }
  cairo_surface_mark_dirty(alpha);
  return alpha;
}

void maskWithShadow(cairo_t* cr, cairo_surface_t* mask, const Color& color, double x, double y) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  cairo_mask_surface(cr, mask, x, y);
}

// Blurs only the part of the group (drawn within `drawn`) whose shadow can land inside the clip, so a shadow on a
// long list costs what shows of it, and draws the group itself from its recording.
void paintClippedShadowAndGroup(cairo_t* cr, cairo_surface_t* group, const RecordedExtent& drawn, const Color& color,
                                double sigma, int margin, double dx, double dy) {
  double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
  const double x0f = std::max(drawn.x, clipX0 - dx - margin), y0f = std::max(drawn.y, clipY0 - dy - margin);
  const double x1f = std::min(drawn.x + drawn.width, clipX1 - dx + margin);
  const double y1f = std::min(drawn.y + drawn.height, clipY1 - dy + margin);
  if (x1f > x0f && y1f > y0f && !color.isClear()) {
    const int x0 = int(std::floor(x0f)) - margin, y0 = int(std::floor(y0f)) - margin;
    if (cairo_surface_t* alpha =
            groupAlpha(group, {x0, y0, int(std::ceil(x1f)) + margin - x0, int(std::ceil(y1f)) + margin - y0})) {
      blurAlpha(alpha, sigma);
      maskWithShadow(cr, alpha, color, x0 + dx, y0 + dy);
      cairo_surface_destroy(alpha);
    }
  }
  cairo_set_source_surface(cr, group, 0, 0);
  cairo_paint(cr);
}

}  // namespace

void paintShadowPixels(cairo_t* cr, const ShadowPixels& pixels, const Color& color, double dx, double dy) {
  if (pixels.mask) maskWithShadow(cr, pixels.mask.get(), color, double(pixels.maskX) + dx, double(pixels.maskY) + dy);
  cairo_set_source_surface(cr, pixels.layer.get(), double(pixels.layerX), double(pixels.layerY));
  cairo_paint(cr);
}

void paintShadowedGroup(cairo_t* cr, cairo_surface_t* group, const Color& color, double radius, double dx, double dy,
                        ShadowPixels* made) {
  // The blur radius reads as about two standard deviations.
  const double sigma = radius / 2;
  const int margin = int(std::ceil(3 * sigma)) + 1;
  // A group Cairo can't bound is taken as far as its shadow can reach into the clip.
  const RecordedExtent drawn = recordedExtent(group, cr, margin + std::max(std::abs(dx), std::abs(dy)));
  if (drawn.empty()) return;
  if (!drawn.finite()) {
    cairo_set_source_surface(cr, group, 0, 0);
    return cairo_paint(cr);
  }
  const double x = drawn.x, y = drawn.y, w = drawn.width, h = drawn.height;
  double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
  const bool groupShows = x + w > clipX0 && x < clipX1 && y + h > clipY0 && y < clipY1;
  const bool shadowShows = !color.isClear() && x + w + dx + margin > clipX0 && x + dx - margin < clipX1 &&
                           y + h + dy + margin > clipY0 && y + dy - margin < clipY1;
  if (!groupShows && !shadowShows) return;
  // Its pixels are kept only when they hold the whole group, which an unbounded one's clipped extent may not.
  const bool whole = drawn.bounded && (w + 2 * margin) * (h + 2 * margin) <= kLargestWholeShadow && sigma > 0.3;
  if (!whole || !shadowShows) return paintClippedShadowAndGroup(cr, group, drawn, color, sigma, margin, dx, dy);

  // Drawn once into a layer of its own: the layer's alpha is the shadow's key and source, and the layer is
  // what shows of the group.
  const int lx = int(std::floor(x)), ly = int(std::floor(y));
  cairo_surface_t* layer =
      newShadowSurface(CAIRO_FORMAT_ARGB32, int(std::ceil(x + w)) - lx, int(std::ceil(y + h)) - ly);
  if (!layer) return paintClippedShadowAndGroup(cr, group, drawn, color, sigma, margin, dx, dy);
  cairo_t* lcr = cairo_create(layer);
  cairo_set_source_surface(lcr, group, -lx, -ly);
  cairo_paint(lcr);
  cairo_destroy(lcr);
  ShadowPixels pixels;
  pixels.layer.reset(layer, cairo_surface_destroy);
  pixels.layerX = lx, pixels.layerY = ly;
  const ShadowArea area{lx - margin, ly - margin, cairo_image_surface_get_width(layer) + 2 * margin,
                        cairo_image_surface_get_height(layer) + 2 * margin};
  if (cairo_surface_t* alpha = alphaOfLayer(layer, margin, margin, area)) {
    pixels.mask.reset(ShadowMaskCache::shared().blurred(alpha, sigma), cairo_surface_destroy);
    pixels.maskX = area.x0, pixels.maskY = area.y0;
    cairo_surface_destroy(alpha);
  }
  paintShadowPixels(cr, pixels, color, dx, dy);
  if (made) *made = std::move(pixels);
}

}  // namespace platform::ui
