#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/FrameDamage.h"

namespace platform::ui {

// The commands of `list` that may draw into `area` (device pixels), where `digest` (the list's own) says they
// draw: a group with nothing inside that reaches the area is left out whole, and so is a drawing that lands
// elsewhere. Painted clipped to `area`, the part gives the pixels the whole list gives there. A shadow, mask
// or colour filter group that reaches the area is kept whole, as what it makes depends on all it holds.
// `closing` is closingPops of the list's commands, found once for all the areas of a frame.
DisplayList partReaching(const DisplayList& list, const FrameDigest& digest, const std::vector<std::size_t>& closing,
                         const PixelRect& area);

}  // namespace platform::ui
