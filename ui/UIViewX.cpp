/*
 * Passes a view's border, corner and shadow settings on to its layer, keeping each value in a
 * field for its getter.
 */
#include "ui/UIViewX.h"

namespace yumbora {

using platform::ui::Color;

void UIViewX::setBorderColor(Color color) {
  borderColor_ = std::move(color);
  // The parameter has been moved from, so the layer must copy the field.
  layer().borderColor = borderColor_;
}

void UIViewX::setBorderWidth(double width) {
  borderWidth_ = width;
  layer().borderWidth = width;
}

void UIViewX::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  layer().cornerRadius = radius;
}

void UIViewX::setShadowOpacity(double opacity) {
  shadowOpacity_ = opacity;
  // The layer takes a float; the getter still returns the double exactly as given.
  layer().shadowOpacity = static_cast<float>(opacity);
}

void UIViewX::setShadowColor(Color color) {
  shadowColor_ = std::move(color);
  layer().shadowColor = shadowColor_;
}

void UIViewX::setShadowRadius(double radius) {
  shadowRadius_ = radius;
  layer().shadowRadius = radius;
}

void UIViewX::setShadowOffsetY(double offset) {
  shadowOffsetY_ = offset;
  layer().shadowOffset.height = offset;
}

}  // namespace yumbora
