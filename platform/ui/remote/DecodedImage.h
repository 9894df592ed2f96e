#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/render/ImageData.h"

namespace platform::ui::remote {

// A downloaded picture checked and decoded, once, off the main thread: one frame for PNG, JPEG and still
// GIF, one per frame for an animated GIF. Each frame keeps its pixels (what is drawn and measured) and
// bytes that name it: the download itself for a still picture, the frame as a PNG for an animation.
struct DecodedImage {
  struct Frame {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::shared_ptr<const ImageData> picture;
    double duration = 0;  // seconds; 0 for a still picture
  };
  Size size{};
  std::vector<Frame> frames{};

  bool isAnimated() const { return frames.size() > 1; }
  // The memory the decoded frames take.
  std::size_t pixelBytes() const;
  // Nothing for bytes that are not a PNG, JPEG or GIF picture, or that fail the checks made before any of
  // its pixels are allocated (canvas, frames and their rectangles).
  static std::shared_ptr<const DecodedImage> decode(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::ui::remote
