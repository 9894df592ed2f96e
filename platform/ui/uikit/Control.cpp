/*
 * Keeps the registered actions in one list and runs those that match an event, in the order they
 * were added. Equal entries are not merged, so an action added twice runs twice.
 */
#include "platform/ui/uikit/Control.h"

#include <algorithm>

namespace platform::ui::uikit {

void Control::addTarget(const void* target, std::string selector, Action action, ControlEvent event) {
  entries_.push_back({target, std::move(selector), std::move(action), event});
}

void Control::removeTarget(const void* target, const std::string& selector, ControlEvent event) {
  std::erase_if(entries_, [&](const Entry& e) {
    return e.target == target && e.event == event && (selector.empty() || e.selector == selector);
  });
}

std::vector<std::string> Control::actions(ControlEvent event) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.event == event) out.push_back(e.selector);
  return out;
}

void Control::sendActions(ControlEvent event) {
  if (!enabled_) return;
  // An action may drop the control's last owner, so it is held until the loop ends.
  auto keep = weak_from_this().lock();
  // A copy: an action may add or remove targets.
  auto entries = entries_;
  // An action removed by an earlier one in the same round still runs, and one added has to wait
  // for the next event.
  for (auto& e : entries)
    if (e.event == event && e.action) e.action(*this);
}

}  // namespace platform::ui::uikit
