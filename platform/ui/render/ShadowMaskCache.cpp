/*
 * Returns blurred copies of A8 masks, reusing an earlier blur when size, sigma and alpha bytes are
 * the same. blurred packs the input rows, hashes them and looks for a match under the lock; on a
 * miss blurredCopy builds a new surface from the packed rows, leaving the input's pixels
 * unblurred. The cache and the caller hold separate references to a kept mask, so eviction doesn't
 * take it from under a painter.
 */
#include "platform/ui/render/ShadowMaskCache.h"

#include <cstring>

#include "platform/ui/render/CairoPainterShadow.h"
#include "platform/ui/render/MemoryTrim.h"

namespace platform::ui {

namespace {

// About a dozen card-sized masks at 3x, made when a layer changed but its alpha did not.
constexpr std::size_t kSharedShadowBudget = 16u << 20;

// Drops the padding at the end of each row, whose content says nothing about the shape: a 5 by 3
// mask with stride 8 becomes 15 bytes, not 24.
std::vector<std::uint8_t> packedRows(cairo_surface_t* a8) {
  cairo_surface_flush(a8);
  const int width = cairo_image_surface_get_width(a8), height = cairo_image_surface_get_height(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  const std::uint8_t* data = cairo_image_surface_get_data(a8);
  std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(rows.data() + std::size_t(y) * std::size_t(width), data + std::ptrdiff_t(y) * stride,
                std::size_t(width));
  return rows;
}

// A quick 64-bit mix of the bytes; equal hashes are confirmed byte for byte.
std::uint64_t hashShadowBytes(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ bytes.size();
  std::size_t i = 0;
  // Whole words first, then the leftover bytes: 19 bytes make two words and three single steps.
  // memcpy avoids an unaligned read.
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

cairo_surface_t* blurredCopy(const std::vector<std::uint8_t>& rows, int width, int height, double sigma) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  // Cairo returns an error surface rather than null, and it still has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    std::memcpy(data + std::ptrdiff_t(y) * stride, rows.data() + std::size_t(y) * std::size_t(width),
                std::size_t(width));
  cairo_surface_mark_dirty(surface);
  blurAlpha(surface, sigma);
  return surface;
}

}  // namespace

ShadowMaskCache& ShadowMaskCache::shared() {
  static ShadowMaskCache cache(kSharedShadowBudget);
  // Blurred masks of the shapes of a screen left are made again when a screen shows them.
  static const MemoryTrim::Registration trim = MemoryTrim::add([] { cache.clear(); });
  (void)trim;
  return cache;
}

ShadowMaskCache::ShadowMaskCache(std::size_t byteBudget) : entries_(byteBudget) {}

ShadowMaskCache::~ShadowMaskCache() { clear(); }

cairo_surface_t* ShadowMaskCache::blurred(cairo_surface_t* alpha, double sigma) {
  const int width = cairo_image_surface_get_width(alpha), height = cairo_image_surface_get_height(alpha);
  std::vector<std::uint8_t> rows = packedRows(alpha);
  const std::uint64_t hash = hashShadowBytes(rows);
  // Held through the blur as well, so a second thread asking for the same mask waits and then
  // finds it, if it was kept.
  std::lock_guard lock(mutex_);
  const Entry* found = entries_.find([&](const Entry& entry) {
    // Cheap tests come first; the byte comparison runs just for equal hashes.
    return entry.width == width && entry.height == height && entry.sigma == sigma && entry.hash == hash &&
           entry.alpha == rows;
  });
  if (found) return cairo_surface_reference(found->blurred.get());
  cairo_surface_t* made = blurredCopy(rows, width, height, sigma);
  if (!made) return nullptr;
  // The first reference of `made` goes to the caller, this second one to the entry.
  Entry entry{width, height, sigma, hash, std::move(rows), {cairo_surface_reference(made), SurfaceRelease{}}};
  // Measured before the move empties `entry`.
  const std::size_t size = bytesOf(entry);
  // A mask too large to keep is made and not kept.
  entries_.keep(std::move(entry), size);
  return made;
}

void ShadowMaskCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::size_t ShadowMaskCache::hits() const {
  std::lock_guard lock(mutex_);
  return entries_.hits();
}

std::size_t ShadowMaskCache::misses() const {
  std::lock_guard lock(mutex_);
  return entries_.misses();
}

}  // namespace platform::ui
