#pragma once

#include <optional>

#include "platform/ui/Geometry.h"
#include "platform/ui/uikit/Image.h"

namespace platform::media {

// The part of a picture inside `crop` (in the picture's points, clamped to it), as a new PNG picture. Nothing for
// a picture that is not decoded bytes, bytes that are no picture, or a crop outside it.
std::optional<ui::uikit::Image> croppedImage(const ui::uikit::Image& image, ui::Rect crop);

// The largest centred square of a size: the editing step's starting crop.
ui::Rect centredSquare(ui::Size size);

}  // namespace platform::media
