#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/Primitive.h"
#include "platform/ui/views/Gesture.h"

namespace platform::ui {

// The gesture modifiers, which hosts look for when a touch lands on the view.
class GestureView final : public Primitive {
public:
  GestureView(AnyView child, GestureSpec gesture, int priority);
  std::string typeName() const override;
  std::vector<AnyView> children() const override;
  std::optional<std::size_t> sizingChild() const override { return 0; }
  void place(Rect bounds, Node& node) const override;
  const GestureSpec& gesture() const { return gesture_; }
  // 1 high priority, 0 normal, -1 simultaneous.
  int priority() const { return priority_; }

private:
  AnyView child_;
  GestureSpec gesture_;
  int priority_;
};

// accessibilityIdentifier() and accessibilityLabel(): how hosts find a view.
class AccessibilityView final : public Primitive {
public:
  AccessibilityView(AnyView child, std::string identifier, std::string label);
  std::string typeName() const override { return "Accessibility"; }
  std::vector<AnyView> children() const override;
  std::optional<std::size_t> sizingChild() const override { return 0; }
  void place(Rect bounds, Node& node) const override;
  std::string describe(const Node&) const override;
  const std::string& identifier() const { return identifier_; }
  const std::string& label() const { return label_; }

private:
  AnyView child_;
  std::string identifier_;
  std::string label_;
};

}  // namespace platform::ui
