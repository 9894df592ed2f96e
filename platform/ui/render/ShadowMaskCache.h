#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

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
  struct Entry {
    int width, height;
    double sigma;
    std::uint64_t hash;
    std::vector<std::uint8_t> alpha;  // the unblurred rows, packed
    cairo_surface_t* blurred;
  };
  static std::size_t bytesOf(const Entry& entry) { return entry.alpha.size() * 2; }
  void evictDownTo(std::size_t budget);

  mutable std::mutex mutex_;
  std::size_t byteBudget_;
  std::size_t bytesHeld_ = 0;
  std::size_t hits_ = 0, misses_ = 0;
  std::vector<Entry> entries_;  // most recently used first
};

}  // namespace platform::ui
