/*
 * Cuts a display list down to the commands that matter for one rectangle, in a single forward walk
 * that skips, copies or enters each closed group. It relies on `closing` having an entry for every
 * command, and on the digest's marks pointing back at commands by index.
 */
#include "platform/ui/render/FrameSurfaceParts.h"

#include "platform/ui/render/DrawGroups.h"

namespace platform::ui {

DisplayList partReaching(const DisplayList& list, const FrameDigest& digest, const std::vector<std::size_t>& closing,
                         const PixelRect& area) {
  const auto& commands = list.commands;
  // How many of the commands before each one draw into the area.
  std::vector<std::size_t> reachingBefore(commands.size() + 1, 0);
  std::vector<bool> reaches(commands.size(), false);
  for (const auto& m : digest.marks)
    if (m.command < commands.size() && !m.drawn.intersection(area).empty()) reaches[m.command] = true;
  // A running count: reaches of 0, 1, 0 give 0, 0, 1, 1, so one subtraction tells how many
  // commands in a range draw here.
  for (std::size_t i = 0; i < commands.size(); ++i) reachingBefore[i + 1] = reachingBefore[i] + reaches[i];

  DisplayList part;
  part.size = list.size;
  part.background = list.background;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    const std::size_t pop = closing[i];
    // Groups and pops left open or ignored stay, as they are painted.
    if (!opensGroup(c) || pop == kNeverClosed) {
      if (opensGroup(c) || closesGroup(c) || reaches[i]) part.commands.push_back(c);
      continue;
    }
    // Equal counts mean nothing between push and pop reaches the area; the loop's own increment
    // then steps past the pop.
    if (reachingBefore[pop] == reachingBefore[i + 1]) {
      i = pop;
      continue;
    }
    const bool whole = std::holds_alternative<draw::PushShadow>(c) || std::holds_alternative<draw::PushMask>(c) ||
                       std::holds_alternative<draw::PushColorFilter>(c);
    if (whole) {
      part.commands.insert(part.commands.end(), commands.begin() + std::ptrdiff_t(i),
                           commands.begin() + std::ptrdiff_t(pop) + 1);
      i = pop;
      continue;
    }
    // Only the push is copied here. The walk goes on inside the group, and its pop is added by the
    // branch above when reached.
    part.commands.push_back(c);
  }
  return part;
}

}  // namespace platform::ui
