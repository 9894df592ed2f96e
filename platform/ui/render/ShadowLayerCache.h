#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/ui/render/GroupFingerprint.h"
#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui {

// The pixels a shadowed group was drawn with: the group's own layer and its blurred mask, each at a device
// pixel position (the mask before the shadow's offset).
struct ShadowPixels {
  std::shared_ptr<cairo_surface_t> layer;
  long layerX = 0, layerY = 0;
  std::shared_ptr<cairo_surface_t> mask;
  long maskX = 0, maskY = 0;
};

// Shadowed groups already drawn, by their fingerprint: a card that a scroll moved by whole pixels is put
// down again from its layer and mask instead of being drawn, blurred and composited afresh.
class ShadowLayerCache {
public:
  // The one cache painters share (each frame makes its own painter).
  static ShadowLayerCache& shared();

  explicit ShadowLayerCache(std::size_t byteBudget);
  ShadowLayerCache(const ShadowLayerCache&) = delete;
  ShadowLayerCache& operator=(const ShadowLayerCache&) = delete;

  // The pixels of a group drawn as `fingerprint` says, placed for its origin.
  std::optional<ShadowPixels> find(const GroupFingerprint& fingerprint);
  // Keeps `pixels`, placed for the fingerprint's origin.
  void keep(GroupFingerprint fingerprint, const ShadowPixels& pixels);

  void clear();
  std::size_t hits() const;
  std::size_t misses() const;

private:
  struct Entry {
    GroupFingerprint fingerprint;
    ShadowPixels pixels;  // relative to the fingerprint's origin
  };

  mutable std::mutex mutex_;
  RecentlyUsedBudget<Entry> entries_;
};

}  // namespace platform::ui
