#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui::remote {

// A downloaded picture checked and split into frames: one for PNG, JPEG and still GIF, one per frame for
// an animated GIF. Each frame's bytes are a picture the painter decodes.
struct DecodedImage {
  struct Frame {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    double duration = 0;  // seconds; 0 for a still picture
  };
  Size size{};
  std::vector<Frame> frames{};

  bool isAnimated() const { return frames.size() > 1; }
  // Nothing for bytes that are not a PNG, JPEG or GIF picture.
  static std::shared_ptr<const DecodedImage> decode(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::ui::remote
