/*
 * Keeps a spinner's animating flag and its visibility in step, and paints eight fading spokes. The
 * picture does not depend on the flag: starting and stopping change only the flag and whether the
 * view is hidden.
 */
#include "platform/ui/uikit/ActivityIndicator.h"

#include <cmath>

namespace platform::ui::uikit {

namespace {
constexpr double kMediumSide = 20;
constexpr double kLargeSide = 37;
constexpr int kSpokes = 8;
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
  double side = style == ActivityIndicatorStyle::Large ? kLargeSide : kMediumSide;
  setFrame({{0, 0}, {side, side}});
  // Matches the defaults: not animating, and hidden when stopped.
  setHidden(true);
}

void ActivityIndicator::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicator::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // A running spinner stays visible; the new setting then applies at the next stop.
  if (!animating_) setHidden(hides);
}

std::optional<Size> ActivityIndicator::intrinsicContentSize() const {
  double side = style_ == ActivityIndicatorStyle::Large ? kLargeSide : kMediumSide;
  return Size{side, side};
}

void ActivityIndicator::drawContent(DisplayList& list, Rect frame) const {
  // The spokes of the still frame, fading round the circle.
  double radius = std::min(frame.width(), frame.height()) / 2;
  for (int i = 0; i < kSpokes; ++i) {
    // Clockwise from the top, as x takes the sine and y subtracts the cosine: spoke 2 points
    // right.
    double angle = 2 * M_PI * i / kSpokes;
    Point c = frame.center();
    double inner = radius * 0.45, outer = radius * 0.95;
    Path path;
    path.move({c.x + inner * std::sin(angle), c.y - inner * std::cos(angle)});
    path.line({c.x + outer * std::sin(angle), c.y - outer * std::cos(angle)});
    // Opacity falls from 1 for the first spoke to 0.3 for the eighth.
    list.add(draw::Stroke{Shape{.kind = Shape::Kind::Path, .path = path}, color_.opacity(1 - 0.1 * i),
                          StrokeStyle{.lineWidth = radius * 0.2, .lineCap = LineCap::Round}});
  }
}

}  // namespace platform::ui::uikit
