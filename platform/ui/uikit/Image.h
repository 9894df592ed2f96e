#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui::uikit {

// One picture of an animated image and how long it shows, in seconds (0: it stays).
struct ImageFrame {
  ImageSource source{};
  double duration = 0;
};

// A picture as imperative views hold it: an asset name or decoded bytes, drawn as is or as a template in the
// tint colour. `size` is the picture's own size in points (zero when unknown). An animated picture also has
// its frames, played in a loop by the image view showing it; `source` is the first.
struct Image {
  ImageSource source{};
  Size size{};
  bool isTemplate = false;
  std::shared_ptr<const std::vector<ImageFrame>> frames;

  bool isAnimated() const { return frames && frames->size() > 1; }

  static Image named(std::string name);
  static Image fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, Size size);
  // An empty list makes an empty picture.
  static Image animated(std::vector<ImageFrame> frames, Size size);
  Image withTemplateRendering() const {
    Image copy = *this;
    copy.isTemplate = true;
    return copy;
  }
  friend bool operator==(const Image& a, const Image& b) {
    return a.source == b.source && a.isTemplate == b.isTemplate && a.frames == b.frames;
  }
};

}  // namespace platform::ui::uikit
