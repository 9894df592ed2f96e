#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui::uikit {

// A picture as imperative views hold it: an asset name or decoded bytes, drawn as is or as a template in the
// tint colour. `size` is the picture's own size in points (zero when unknown).
struct Image {
  ImageSource source{};
  Size size{};
  bool isTemplate = false;

  static Image named(std::string name);
  static Image fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, Size size);
  Image withTemplateRendering() const {
    Image copy = *this;
    copy.isTemplate = true;
    return copy;
  }
  friend bool operator==(const Image& a, const Image& b) {
    return a.source == b.source && a.isTemplate == b.isTemplate;
  }
};

}  // namespace platform::ui::uikit
