#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/render/ImageData.h"

namespace platform::ui::remote {

// A downloaded picture checked and decoded, once, off the main thread: one frame for PNG, JPEG and still
// GIF, one per frame for an animated GIF. Each frame keeps its pixels (what is drawn and measured); an
// animation's frames also keep bytes that name them (each frame as a PNG). A still picture keeps no bytes:
// the download stays on disk, and in memory only its pixels, which name it. A still picture shown smaller
// than it is keeps only the pixels its box needs; `size` stays its own.
struct DecodedImage {
  struct Frame {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // none for a still picture
    std::shared_ptr<const ImageData> picture;
    double duration = 0;  // seconds; 0 for a still picture
  };
  Size size{};
  // The pixels kept: `size`, or fewer for a still picture decoded for a smaller box.
  Size pixels{};
  std::vector<Frame> frames{};
  // A digest of the bytes it was decoded from and their length: an answer that repeats them is the same picture.
  std::uint64_t sourceDigest = 0;
  std::size_t sourceLength = 0;

  bool isAnimated() const { return frames.size() > 1; }
  // The memory the decoded frames take.
  std::size_t pixelBytes() const;
  // Whether the pixels kept are enough to fill `box` (pixels; an empty box asks for the whole picture).
  bool covers(Size box) const;
  // Whether a still picture keeps more than twice the pixels that fill `box` (it was decoded for a larger
  // box, such as the square a picture's frame is before its own shape is known), so a copy decoded for the
  // box is worth making.
  bool keepsFarMoreThan(Size box) const;
  // Nothing for bytes that are not a PNG, JPEG or GIF picture, or that fail the checks made before any of
  // its pixels are allocated (canvas, frames and their rectangles). With a `box` (pixels), a still picture
  // larger than it is scaled down, keeping its aspect, to the least that still fills the box.
  static std::shared_ptr<const DecodedImage> decode(std::span<const std::uint8_t> bytes, Size box = {});
};

// The pixels a picture of `size` keeps to fill `box`: its aspect kept, never more than its own.
Size pixelsToFill(Size size, Size box);

}  // namespace platform::ui::remote
