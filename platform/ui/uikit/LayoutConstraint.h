#pragma once

#include <memory>
#include <optional>

namespace platform::ui::uikit {

class View;

enum class LayoutAttribute { Leading, Trailing, Top, Bottom, Width, Height, CenterX, CenterY };

// first.attribute = second.attribute × multiplier + constant. The second item is the first's superview, a
// sibling, or none (a fixed width or height). Setting the constant marks the layout for an update.
class LayoutConstraint {
public:
  LayoutConstraint(View& first, LayoutAttribute attribute, View* second, std::optional<LayoutAttribute> secondAttribute,
                   double multiplier = 1, double constant = 0);
  // first.attribute = constant (widths and heights).
  static std::shared_ptr<LayoutConstraint> fixed(View& first, LayoutAttribute attribute, double constant);
  static std::shared_ptr<LayoutConstraint> relating(View& first, LayoutAttribute attribute, View& second,
                                                    LayoutAttribute secondAttribute, double constant = 0,
                                                    double multiplier = 1);

  View& firstItem() const { return *first_; }
  View* secondItem() const { return second_; }
  LayoutAttribute firstAttribute() const { return attribute_; }
  std::optional<LayoutAttribute> secondAttribute() const { return secondAttribute_; }
  double multiplier() const { return multiplier_; }
  double constant() const { return constant_; }
  void setConstant(double constant);
  bool isActive() const { return active_; }
  void setActive(bool active);

private:
  View* first_;
  LayoutAttribute attribute_;
  View* second_;
  std::optional<LayoutAttribute> secondAttribute_;
  double multiplier_;
  double constant_;
  bool active_ = true;
};

}  // namespace platform::ui::uikit
