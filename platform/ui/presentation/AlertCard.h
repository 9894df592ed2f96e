#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/presentation/Presentations.h"

namespace platform::ui {

// Whether an alert sets its buttons side by side: two of them, each title fitting its half of the card with room
// to spare at both ends; else they are stacked, as the platform does with a title too long for its half.
bool alertButtonsSideBySide(const std::vector<AlertButton>& buttons);

// The buttons as the platform places them: an alert without buttons gets an "OK" that cancels; a cancel
// button goes first (on the left) beside one other button and last when the buttons are stacked.
std::vector<AlertButton> alertButtonOrder(std::vector<AlertButton> buttons, bool sideBySide);

// An alert or action sheet over a dimmed backdrop. An alert is a card in the middle of the window: title,
// message, then its buttons (two short ones side by side, others stacked); an action sheet rises from the
// bottom edge with its cancel button apart. `choose` runs when a button is tapped, before its own action.
// Each button is findable by its title and by the identifier "alert.<title>".
AnyView AlertCard(const PresentationEntry& entry, std::function<void()> choose, double bottomInset);

}  // namespace platform::ui
