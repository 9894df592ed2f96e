#pragma once

#include <optional>

#include "platform/ui/uikit/Button.h"

namespace yumbora {

// A button whose own layer is a gradient layer, with corner and border properties, a two-colour gradient and
// an image tint. Properties start at their initial values without touching the layer; the corner and border
// setters apply to the layer at once, the colour and direction setters repaint the gradient, and the shadow
// properties are only kept.
class UIButtonX : public platform::ui::uikit::Button {
public:
  explicit UIButtonX(platform::ui::Rect frame = {});
  std::string className() const override { return "UIButtonX"; }

  // The layer masks to its bounds exactly while the radius is above 0.
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const platform::ui::Color& borderColor() const { return borderColor_; }
  void setBorderColor(platform::ui::Color color);

  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
  const platform::ui::Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(platform::ui::Color color) { shadowColor_ = std::move(color); }
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius) { shadowRadius_ = radius; }
  platform::ui::Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(platform::ui::Size offset) { shadowOffset_ = offset; }

  const platform::ui::Color& firstColor() const { return firstColor_; }
  void setFirstColor(platform::ui::Color color);
  const platform::ui::Color& secondColor() const { return secondColor_; }
  void setSecondColor(platform::ui::Color color);
  bool horizontalGradient() const { return horizontalGradient_; }
  void setHorizontalGradient(bool horizontal);

  // A colour tints the image shown at that moment; none leaves the button as it is.
  const std::optional<platform::ui::Color>& imageColor() const { return imageColor_; }
  void setImageColor(std::optional<platform::ui::Color> color);

  // Redraws the shown image as a template in `color`; a button without an image is left alone.
  void applyImageColor(const platform::ui::Color& color);
  // The layer's colours run from the first colour to the second, left to right or top to bottom.
  void updateGradient();

private:
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  platform::ui::Color borderColor_ = platform::ui::colors::clear;
  double shadowOpacity_ = 0;
  platform::ui::Color shadowColor_ = platform::ui::colors::clear;
  double shadowRadius_ = 0;
  platform::ui::Size shadowOffset_{};
  platform::ui::Color firstColor_ = platform::ui::colors::white;
  platform::ui::Color secondColor_ = platform::ui::colors::white;
  bool horizontalGradient_ = false;
  std::optional<platform::ui::Color> imageColor_;
};

}  // namespace yumbora
