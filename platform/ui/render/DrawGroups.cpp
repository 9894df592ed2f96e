/*
 * Pairs each push in a command list with its pop in one pass over a stack of open pushes, relying
 * on the variant order that the assertions below pin down.
 */
#include "platform/ui/render/DrawGroups.h"

#include <type_traits>

namespace platform::ui {

namespace {
template <std::size_t I>
using Kind = std::variant_alternative_t<I, DrawCommand>;
static_assert(std::is_same_v<Kind<4>, draw::PushClip> && std::is_same_v<Kind<5>, draw::PopClip>);
static_assert(std::is_same_v<Kind<6>, draw::PushOpacity> && std::is_same_v<Kind<7>, draw::PopOpacity>);
static_assert(std::is_same_v<Kind<8>, draw::PushShadow> && std::is_same_v<Kind<9>, draw::PopShadow>);
static_assert(std::is_same_v<Kind<10>, draw::PushMask> && std::is_same_v<Kind<11>, draw::PopMask>);
static_assert(std::is_same_v<Kind<12>, draw::PushColorFilter> && std::is_same_v<Kind<13>, draw::PopColorFilter>);
static_assert(std::is_same_v<Kind<14>, draw::PushTransform> && std::is_same_v<Kind<15>, draw::PopTransform>);
// A seventeenth kind, at index 16, would pass opensGroup's even-index test even if it were no
// push.
static_assert(std::variant_size_v<DrawCommand> == 16);
}  // namespace

std::vector<std::size_t> closingPops(const std::vector<DrawCommand>& commands) {
  std::vector<std::size_t> closing(commands.size(), kNeverClosed);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (opensGroup(commands[i])) {
      // For PushClip, PushOpacity, PopClip, PopOpacity, PopClip, the pop at 2 is ignored (6 + 1 is
      // not 5), giving closing[1] = 3 and closing[0] = 4.
      open.push_back(i);
    } else if (closesGroup(commands[i]) && !open.empty() && commands[open.back()].index() + 1 == commands[i].index()) {
      closing[open.back()] = i;
      open.pop_back();
    }
  }
  return closing;
}

}  // namespace platform::ui
