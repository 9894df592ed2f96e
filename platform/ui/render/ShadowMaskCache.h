#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui {

// Blurred shadow masks by the exact alpha they were made from. A group drawn again unchanged, such as a card
// that a scroll moved by whole pixels, gets its blurred mask back instead of blurring again.
class ShadowMaskCache {
public:
  // The one cache painters share (each frame makes its own painter).
  static ShadowMaskCache& shared();

  explicit ShadowMaskCache(std::size_t byteBudget);
  ~ShadowMaskCache();
  ShadowMaskCache(const ShadowMaskCache&) = delete;
  ShadowMaskCache& operator=(const ShadowMaskCache&) = delete;

  // A new reference to the blur of the A8 surface `alpha` at `sigma` (see blurAlpha); the caller releases it.
  // Null if no surface could be made.
  cairo_surface_t* blurred(cairo_surface_t* alpha, double sigma);

  void clear();
  std::size_t hits() const;
  std::size_t misses() const;

private:
  struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  };
  struct Entry {
    int width, height;
    double sigma;
    std::uint64_t hash;
    std::vector<std::uint8_t> alpha;  // the unblurred rows, packed
    std::unique_ptr<cairo_surface_t, SurfaceRelease> blurred;
  };
  static std::size_t bytesOf(const Entry& entry) { return entry.alpha.size() * 2; }

  mutable std::mutex mutex_;
  RecentlyUsedBudget<Entry> entries_;
};

}  // namespace platform::ui
