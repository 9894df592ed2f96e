#pragma once

#include <optional>

#include "platform/ui/uikit/Image.h"

namespace platform::media {

// The picture scaled to fill a `side` × `side` square (keeping its proportions, the overflow cut off), as PNG
// bytes. Nothing for a picture that is not decoded bytes or bytes that are no picture.
std::optional<ui::uikit::Image> aspectFilledSquare(const ui::uikit::Image& image, double side);

}  // namespace platform::media
