#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/AnyView.h"

namespace platform::ui {

class Node;
class Presentations;

// The window's content with its stack of presentations over it. Hosts put it at the root of each window;
// sheets, covers and alerts below it present on its stack. A root inside another root (given no stack of
// its own) adds nothing: the outer one presents.
AnyView PresentationRoot(AnyView content);
// The same over a stack the window shares with its controllers (see WindowPresentationHost).
AnyView PresentationRoot(AnyView content, std::shared_ptr<Presentations> stack);
// `content` in a presentation root, unless it is one already (what hosts show).
AnyView withPresentationRoot(AnyView content);

// Replaces the whole content of the window: the old content leaves the tree (its state is destroyed and its
// disappear actions run), everything presented over it closes, and `content` takes its place.
struct RootSwapAction {
  std::function<void(AnyView)> action;
  void operator()(AnyView content) const {
    if (action) action(std::move(content));
  }
  explicit operator bool() const { return static_cast<bool>(action); }
};
// Where views find the swap of their window's root (`Environment<RootSwapAction> swap{kRootSwapKey, {}}`).
inline constexpr const char* kRootSwapKey = "platform.ui.rootSwap";
// The swap of the window `environment` belongs to; it does nothing outside a presentation root.
RootSwapAction rootSwapOf(const EnvironmentValues& environment);

// A drag from `from` to `to` that began on `touched`: when that is inside a shown sheet, the sheet follows it
// (to another detent, or closed; see Presentations::dragSheet). False when nothing took it.
bool dragPresentation(Node& touched, Point from, Point to);

}  // namespace platform::ui
