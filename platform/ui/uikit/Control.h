#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

enum class ControlEvent { TouchUpInside, ValueChanged, EditingChanged, EditingDidBegin, EditingDidEnd };

// A view that sends actions to targets: each action is registered with its target and selector name, and is
// called with the control as the sender.
class Control : public View {
public:
  using View::View;
  using Action = std::function<void(Control& sender)>;

  void addTarget(const void* target, std::string selector, Action action, ControlEvent event);
  // Removes the actions of `target` (all of them when `selector` is empty) for `event`.
  void removeTarget(const void* target, const std::string& selector, ControlEvent event);
  // The selectors registered for `event`, in order (what a storyboard connected).
  std::vector<std::string> actions(ControlEvent event) const;
  // Calls the actions for `event` in the order they were added. Disabled controls send nothing.
  void sendActions(ControlEvent event);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

private:
  struct Entry {
    const void* target;
    std::string selector;
    Action action;
    ControlEvent event;
  };
  std::vector<Entry> entries_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui::uikit
