/*
 * Creates constraints and marks views for layout when one changes. The equation is only stored
 * here, not solved: a change records its value, then marks the first item and its superview, if it
 * has one.
 */
#include "platform/ui/uikit/LayoutConstraint.h"

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// Both views are kept as plain pointers, so the constraint does not keep them alive.
LayoutConstraint::LayoutConstraint(View& first, LayoutAttribute attribute, View* second,
                                   std::optional<LayoutAttribute> secondAttribute, double multiplier, double constant)
    : first_(&first),
      attribute_(attribute),
      second_(second),
      secondAttribute_(secondAttribute),
      multiplier_(multiplier),
      constant_(constant) {}

std::shared_ptr<LayoutConstraint> LayoutConstraint::fixed(View& first, LayoutAttribute attribute, double constant) {
  return std::make_shared<LayoutConstraint>(first, attribute, nullptr, std::nullopt, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::relating(View& first, LayoutAttribute attribute, View& second,
                                                             LayoutAttribute secondAttribute, double constant,
                                                             double multiplier) {
  // The constructor takes the multiplier before the constant, the reverse of this function. With
  // multiplier 0.5, constant 8 and a second width of 200, the first width is 200 × 0.5 + 8 = 108.
  return std::make_shared<LayoutConstraint>(first, attribute, &second, secondAttribute, multiplier, constant);
}

void LayoutConstraint::setConstant(double constant) {
  constant_ = constant;
  first_->setNeedsLayout();
  if (auto* parent = first_->superview()) parent->setNeedsLayout();
}

// Switching off keeps the multiplier and constant, so the constraint can be switched on again
// unchanged.
void LayoutConstraint::setActive(bool active) {
  active_ = active;
  first_->setNeedsLayout();
  if (auto* parent = first_->superview()) parent->setNeedsLayout();
}

}  // namespace platform::ui::uikit
