/*
 * Keeps a button's settings in fields and copies corner, border and gradient settings to the layer
 * as they are set. The gradient setters go through updateGradient, which rewrites the whole
 * gradient from the fields, so their order does not matter. Until one of them runs the layer has
 * no colours, although both fields start out white. The tint goes to the image instead, so it
 * needs an image already shown.
 */
#include "ui/UIButtonX.h"

namespace yumbora {

using platform::ui::Color;
using platform::ui::uikit::ControlState;
using platform::ui::uikit::Layer;

UIButtonX::UIButtonX(platform::ui::Rect frame) : Button(frame) {
  // The button's own layer is a gradient layer, with no colours until the gradient is first set.
  layer().gradient = Layer::Gradient{};
}

void UIButtonX::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  layer().cornerRadius = radius;
  layer().masksToBounds = radius > 0;
}

void UIButtonX::setBorderWidth(double width) {
  borderWidth_ = width;
  layer().borderWidth = width;
}

void UIButtonX::setBorderColor(Color color) {
  borderColor_ = std::move(color);
  layer().borderColor = borderColor_;
}

void UIButtonX::setFirstColor(Color color) {
  firstColor_ = std::move(color);
  updateGradient();
}

void UIButtonX::setSecondColor(Color color) {
  secondColor_ = std::move(color);
  updateGradient();
}

void UIButtonX::setHorizontalGradient(bool horizontal) {
  horizontalGradient_ = horizontal;
  updateGradient();
}

void UIButtonX::setImageColor(std::optional<Color> color) {
  imageColor_ = std::move(color);
  if (imageColor_) applyImageColor(*imageColor_);
}

void UIButtonX::applyImageColor(const Color& color) {
  auto* shown = imageView();
  if (!shown || !shown->image()) return;
  // Template rendering keeps only the image's shape, which is then drawn in the tint colour set
  // next.
  setImage(shown->image()->withTemplateRendering(), ControlState::Normal);
  setTintColor(color);
}

void UIButtonX::updateGradient() {
  Layer::Gradient& gradient = layer().gradient ? *layer().gradient : layer().gradient.emplace(Layer::Gradient{});
  gradient.colors = {firstColor_, secondColor_};
  if (horizontalGradient_) {
    // Points are fractions of the layer's size, so this runs along mid-height from the left edge
    // to the right.
    gradient.startPoint = {0, 0.5};
    gradient.endPoint = {1, 0.5};
  } else {
    gradient.startPoint = {0, 0};
    gradient.endPoint = {0, 1};
  }
}

}  // namespace yumbora
