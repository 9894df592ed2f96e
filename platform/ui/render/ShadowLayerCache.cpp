#include "platform/ui/render/ShadowLayerCache.h"

#include <algorithm>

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
  return cache;
}

ShadowLayerCache::ShadowLayerCache(std::size_t byteBudget) : byteBudget_(byteBudget) {}

std::optional<ShadowPixels> ShadowLayerCache::find(const GroupFingerprint& fingerprint) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->fingerprint.sameDrawing(fingerprint)) continue;
    ++hits_;
    std::rotate(entries_.begin(), it, it + 1);
    ShadowPixels placed = entries_.front().pixels;
    placed.layerX += fingerprint.originX, placed.layerY += fingerprint.originY;
    placed.maskX += fingerprint.originX, placed.maskY += fingerprint.originY;
    return placed;
  }
  ++misses_;
  return std::nullopt;
}

void ShadowLayerCache::keep(GroupFingerprint fingerprint, const ShadowPixels& pixels) {
  if (!pixels.layer) return;
  const std::size_t bytes =
      surfaceBytes(pixels.layer.get()) + surfaceBytes(pixels.mask.get()) + fingerprint.bytes.size();
  // A layer larger than a quarter of the budget would push out everything else.
  if (bytes > byteBudget_ / 4) return;
  ShadowPixels relative = pixels;
  relative.layerX -= fingerprint.originX, relative.layerY -= fingerprint.originY;
  relative.maskX -= fingerprint.originX, relative.maskY -= fingerprint.originY;
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->fingerprint.sameDrawing(fingerprint)) {
      bytesHeld_ -= it->bytes;
      entries_.erase(it);
      break;
    }
  evictDownTo(byteBudget_ - bytes);
  bytesHeld_ += bytes;
  entries_.insert(entries_.begin(), Entry{std::move(fingerprint), std::move(relative), bytes});
}

void ShadowLayerCache::evictDownTo(std::size_t budget) {
  while (!entries_.empty() && bytesHeld_ > budget) {
    bytesHeld_ -= entries_.back().bytes;
    entries_.pop_back();
  }
}

void ShadowLayerCache::clear() {
  std::lock_guard lock(mutex_);
  evictDownTo(0);
}

std::size_t ShadowLayerCache::hits() const {
  std::lock_guard lock(mutex_);
  return hits_;
}

std::size_t ShadowLayerCache::misses() const {
  std::lock_guard lock(mutex_);
  return misses_;
}

}  // namespace platform::ui
