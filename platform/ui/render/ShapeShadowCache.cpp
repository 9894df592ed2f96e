#include "platform/ui/render/ShapeShadowCache.h"

#include <cmath>

#include "platform/ui/render/MemoryTrim.h"
#include "platform/ui/render/ShapeShadowMask.h"

namespace platform::ui {

namespace {

// Some thirty card-sized masks at 3x: every size of card or row a few screens show.
constexpr std::size_t kSharedShapeShadowBudget = 16u << 20;

double fromSixtyFourths(std::int64_t value) { return double(value) / 64.0; }

cairo_surface_t* blurredShape(const ShapeShadowCache::Key& key, int margin) {
  const double phaseX = fromSixtyFourths(key.phaseX), phaseY = fromSixtyFourths(key.phaseY);
  const double width = fromSixtyFourths(key.width), height = fromSixtyFourths(key.height);
  const int maskWidth = int(std::ceil(phaseX + width)) + 2 * margin;
  const int maskHeight = int(std::ceil(phaseY + height)) + 2 * margin;
  const Shape shape{.kind = key.radius > 0 ? Shape::Kind::RoundedRect : Shape::Kind::Rect,
                    .rect = {{margin + phaseX, margin + phaseY}, {width, height}},
                    .cornerRadius = fromSixtyFourths(key.radius),
                    .cornerStyle = key.style};
  return shapeShadowMask(shape, maskWidth, maskHeight, fromSixtyFourths(key.sigma));
}

}  // namespace

ShapeShadowCache& ShapeShadowCache::shared() {
  static ShapeShadowCache cache(kSharedShapeShadowBudget);
  // Blurred masks of the shapes of a screen left are made again when a screen shows them.
  static const MemoryTrim::Registration trim = MemoryTrim::add([] { cache.clear(); });
  (void)trim;
  return cache;
}

ShapeShadowCache::ShapeShadowCache(std::size_t byteBudget) : entries_(byteBudget) {}

std::shared_ptr<cairo_surface_t> ShapeShadowCache::mask(const Key& key, int margin) {
  {
    std::lock_guard lock(mutex_);
    if (const Entry* found =
            entries_.find([&](const Entry& entry) { return entry.key == key && entry.margin == margin; }))
      return found->mask;
  }
  cairo_surface_t* made = blurredShape(key, margin);
  if (!made) return nullptr;
  std::shared_ptr<cairo_surface_t> mask(made, cairo_surface_destroy);
  const std::size_t bytes =
      std::size_t(cairo_image_surface_get_stride(made)) * std::size_t(cairo_image_surface_get_height(made));
  std::lock_guard lock(mutex_);
  // A mask too large to keep is used once and not kept.
  entries_.keep(Entry{key, margin, mask}, bytes);
  return mask;
}

void ShapeShadowCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::size_t ShapeShadowCache::hits() const {
  std::lock_guard lock(mutex_);
  return entries_.hits();
}

std::size_t ShapeShadowCache::misses() const {
  std::lock_guard lock(mutex_);
  return entries_.misses();
}

}  // namespace platform::ui
