#pragma once

#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

// A button: a tap on its label calls the action it holds at that moment.
AnyView Button(const AnyView& label, std::function<void()> action);
AnyView Button(const std::string& title, std::function<void()> action);

AnyView Toggle(const AnyView& label, Binding<bool> isOn);
AnyView Toggle(const std::string& title, Binding<bool> isOn);

// An indeterminate spinner, or a bar filled to value / total.
AnyView ProgressView();
AnyView ProgressView(double value, double total = 1);

// Controls that hosts operate.
class ButtonView final : public Primitive {
public:
  ButtonView(AnyView label, std::function<void()> action) : label_(std::move(label)), action_(std::move(action)) {}
  std::string typeName() const override { return "Button"; }
  std::vector<AnyView> children() const override { return {label_}; }
  void adjustEnvironment(EnvironmentEdit& e) const override;
  bool hitsContent(const Node&) const override { return true; }
  void press() const {
    if (action_) action_();
  }
  // A copy, for a caller whose press may rebuild the tree (and free this button) while the action runs.
  std::function<void()> action() const { return action_; }

private:
  AnyView label_;
  std::function<void()> action_;
};

class ToggleView final : public Primitive {
public:
  ToggleView(AnyView label, Binding<bool> isOn) : label_(std::move(label)), isOn_(std::move(isOn)) {}
  std::string typeName() const override { return "Toggle"; }
  std::vector<AnyView> children() const override { return {label_}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override;
  void place(Rect bounds, Node& node) const override;
  void draw(Node& node, DisplayList& list) const override;
  bool hitsContent(const Node&) const override { return true; }
  std::string describe(const Node&) const override { return isOn_.get() ? "on" : "off"; }
  void toggle() const { isOn_.set(!isOn_.get()); }
  const Binding<bool>& isOn() const { return isOn_; }

private:
  AnyView label_;
  Binding<bool> isOn_;
};

}  // namespace platform::ui
