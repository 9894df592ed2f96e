#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// The groups of a display list (clips, opacity, shadows, masks, colour filters, transforms): among the kinds of
// command each pop comes right after its push.
inline bool opensGroup(const DrawCommand& c) { return c.index() >= 4 && c.index() % 2 == 0; }
inline bool closesGroup(const DrawCommand& c) { return c.index() >= 5 && c.index() % 2 == 1; }

// A push that no pop closes.
inline constexpr std::size_t kNeverClosed = std::size_t(-1);

// For each push, the index of the pop that closes it, as painting goes: a pop closes only the innermost open
// group, and only when it is of its kind (any other pop is ignored). kNeverClosed for every other command.
std::vector<std::size_t> closingPops(const std::vector<DrawCommand>& commands);

}  // namespace platform::ui
