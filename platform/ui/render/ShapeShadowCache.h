#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui {

// Blurred masks of plain shapes (rectangles and rounded rectangles) by their geometry in device pixels. A list
// of cards or rows of one size shares one mask, so their shadows cost a lookup and a composite of the rim,
// not a layer and a blur per card.
class ShapeShadowCache {
public:
  // Where a shape lies on the device, to 1/64 of a pixel, and how its shadow is blurred.
  struct Key {
    std::int64_t width = 0, height = 0;   // in 1/64 pixel
    std::int64_t phaseX = 0, phaseY = 0;  // the fraction of a pixel the shape starts at, in 1/64
    std::int64_t radius = 0;              // corner radius in 1/64 pixel
    CornerStyle style = CornerStyle::Circular;
    std::int64_t sigma = 0;  // in 1/64 pixel
    friend bool operator==(const Key&, const Key&) = default;
  };

  // The one cache painters share (each frame makes its own painter).
  static ShapeShadowCache& shared();

  explicit ShapeShadowCache(std::size_t byteBudget);
  ShapeShadowCache(const ShapeShadowCache&) = delete;
  ShapeShadowCache& operator=(const ShapeShadowCache&) = delete;

  // The blurred A8 mask of the shape `key` names, `margin` pixels larger on every side than the pixels the
  // shape touches; the shape starts at (margin + phase) in it. Null if no surface could be made.
  std::shared_ptr<cairo_surface_t> mask(const Key& key, int margin);

  void clear();
  std::size_t hits() const;
  std::size_t misses() const;

private:
  struct Entry {
    Key key;
    int margin;
    std::shared_ptr<cairo_surface_t> mask;
  };

  mutable std::mutex mutex_;
  RecentlyUsedBudget<Entry> entries_;
};

}  // namespace platform::ui
