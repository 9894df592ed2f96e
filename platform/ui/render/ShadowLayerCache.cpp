/*
 * Remembers the layer and mask of drawn shadow groups so that the same drawing can be placed again
 * elsewhere. Positions are stored relative to the fingerprint's origin: keep subtracts it and find
 * adds the new one. One mutex guards the entries and their counters.
 */
#include "platform/ui/render/ShadowLayerCache.h"

#include "platform/ui/render/MemoryTrim.h"

namespace platform::ui {

namespace {

// About ten card-sized layers at 3x.
constexpr std::size_t kSharedLayerBudget = 32u << 20;

std::size_t surfaceBytes(cairo_surface_t* surface) {
  if (!surface) return 0;
  return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

}  // namespace

ShadowLayerCache& ShadowLayerCache::shared() {
  static ShadowLayerCache cache(kSharedLayerBudget);
  // The layers hold the texts and pictures they were drawn from: those of a screen left go with them.
  static const MemoryTrim::Registration trim = MemoryTrim::add([] { cache.clear(); });
  (void)trim;
  return cache;
}

ShadowLayerCache::ShadowLayerCache(std::size_t byteBudget) : entries_(byteBudget) {}

std::optional<ShadowPixels> ShadowLayerCache::find(const GroupFingerprint& fingerprint) {
  std::lock_guard lock(mutex_);
  const Entry* found = entries_.find([&](const Entry& entry) { return entry.fingerprint.sameDrawing(fingerprint); });
  if (!found) return std::nullopt;
  // Copied under the lock, as `found` points into the entries and a later change may move or drop
  // it.
  ShadowPixels placed = found->pixels;
  // A layer kept at x 105 for origin 100 is stored as 5; found again for origin 40 it lands at 45.
  placed.layerX += fingerprint.originX, placed.layerY += fingerprint.originY;
  placed.maskX += fingerprint.originX, placed.maskY += fingerprint.originY;
  return placed;
}

void ShadowLayerCache::keep(GroupFingerprint fingerprint, const ShadowPixels& pixels) {
  if (!pixels.layer) return;
  const std::size_t bytes =
      surfaceBytes(pixels.layer.get()) + surfaceBytes(pixels.mask.get()) + fingerprint.bytes.size();
  if (!entries_.fits(bytes)) return;
  ShadowPixels relative = pixels;
  relative.layerX -= fingerprint.originX, relative.layerY -= fingerprint.originY;
  relative.maskX -= fingerprint.originX, relative.maskY -= fingerprint.originY;
  std::lock_guard lock(mutex_);
  // Two painters may both miss and draw the same group; the later result replaces the earlier, so
  // no drawing is held twice.
  entries_.drop([&](const Entry& entry) { return entry.fingerprint.sameDrawing(fingerprint); });
  entries_.keep(Entry{std::move(fingerprint), std::move(relative)}, bytes);
}

void ShadowLayerCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::size_t ShadowLayerCache::hits() const {
  std::lock_guard lock(mutex_);
  return entries_.hits();
}

std::size_t ShadowLayerCache::misses() const {
  std::lock_guard lock(mutex_);
  return entries_.misses();
}

}  // namespace platform::ui
