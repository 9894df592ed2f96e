#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageProvider.h"

namespace platform::ui {

// What a run of drawing commands draws, up to where it lands on the device: two runs with equal fingerprints
// make the same pixels, moved by whole pixels. Positions count relative to the run's first point, to 1/1024
// of a point, and the device phase of that point to 1/64 of a pixel; texts and pictures count by identity
// (the fingerprint holds them, so no other one can take their address).
struct GroupFingerprint {
  std::string bytes;
  std::uint64_t hash = 0;
  // The device pixel the run's first point lies in, less its kept phase.
  long originX = 0, originY = 0;
  std::vector<std::shared_ptr<const void>> held;

  bool sameDrawing(const GroupFingerprint& other) const { return hash == other.hash && bytes == other.bytes; }
};

// The fingerprint of commands [begin, end) drawn with `matrix` (user to device); none when the run holds
// something that can't be told by value (a mask) or no position at all.
std::optional<GroupFingerprint> fingerprintOf(const std::vector<DrawCommand>& commands, std::size_t begin,
                                              std::size_t end, const cairo_matrix_t& matrix,
                                              const ImageProvider& images);

}  // namespace platform::ui
