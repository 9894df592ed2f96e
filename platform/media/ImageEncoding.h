#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/uikit/Image.h"

namespace platform::media {

// A picture's bytes as JPEG, at a compression quality from 0 (smallest) to 1 (best), as the phone's encoder
// takes it; transparent parts come out white. Nothing for a picture that is not decoded bytes or that the
// encoder refuses.
std::optional<std::vector<std::uint8_t>> jpegData(const ui::uikit::Image& image, double compressionQuality);

// A picture's bytes as PNG with its transparency. Nothing as for jpegData.
std::optional<std::vector<std::uint8_t>> pngData(const ui::uikit::Image& image);

}  // namespace platform::media
