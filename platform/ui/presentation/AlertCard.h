#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/presentation/Presentations.h"

namespace platform::ui {

// The buttons as the platform places them: an alert without buttons gets an "OK" that cancels; a cancel
// button goes first (on the left) beside one other button and last when the buttons are stacked.
std::vector<AlertButton> alertButtonOrder(std::vector<AlertButton> buttons);

// An alert or action sheet over a dimmed backdrop. An alert is a card in the middle of the window: title,
// message, then its buttons (two side by side, any other number stacked); an action sheet rises from the
// bottom edge with its cancel button apart. `choose` runs when a button is tapped, before its own action.
// Each button is findable by its title and by the identifier "alert.<title>".
AnyView AlertCard(const PresentationEntry& entry, std::function<void()> choose, double bottomInset);

}  // namespace platform::ui
