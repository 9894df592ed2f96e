#pragma once

#include "platform/ui/uikit/View.h"

namespace yumbora {

// A view whose border, corner and shadow settings are its own properties. They start at their initial values
// without touching the layer, so a new view shows the layer's defaults; each setter stores the value and
// applies it to the layer at once.
class UIViewX : public platform::ui::uikit::View {
public:
  using View::View;
  std::string className() const override { return "UIViewX"; }

  const platform::ui::Color& borderColor() const { return borderColor_; }
  void setBorderColor(platform::ui::Color color);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // Masking to bounds is left as it is.
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  const platform::ui::Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(platform::ui::Color color);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius);
  // Changes only the vertical part of the layer's shadow offset.
  double shadowOffsetY() const { return shadowOffsetY_; }
  void setShadowOffsetY(double offset);

private:
  platform::ui::Color borderColor_ = platform::ui::colors::clear;
  double borderWidth_ = 0;
  double cornerRadius_ = 0;
  double shadowOpacity_ = 0;
  platform::ui::Color shadowColor_ = platform::ui::colors::clear;
  double shadowRadius_ = 0;
  double shadowOffsetY_ = 0;
};

}  // namespace yumbora
