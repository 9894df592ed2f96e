/*
 * Keeps a value inside a range and draws it as a track, a filled part and a thumb. Moving either
 * bound pushes the other along when they would cross and then clamps the value again through
 * `setValue`. Only `slide` sends an action.
 */
#include "platform/ui/uikit/Slider.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui::uikit {

namespace {
constexpr double kTrackHeight = 4;
constexpr double kThumbSide = 28;
}  // namespace

// `std::clamp` needs its upper bound at or above the lower one; the inner `max` guarantees that.
void Slider::setValue(float value, bool) { value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_)); }

void Slider::setMinimumValue(float v) {
  minimum_ = v;
  // With a range of 0 to 1 and a value of 0.5, a new minimum of 2 gives the range 2 to 2 and the
  // value 2.
  maximum_ = std::max(maximum_, v);
  setValue(value_);
}

void Slider::setMaximumValue(float v) {
  maximum_ = v;
  minimum_ = std::min(minimum_, v);
  setValue(value_);
}

void Slider::setThumbImage(std::optional<Image> image, ControlState state) {
  if (image)
    thumbs_[state] = *image;
  else
    thumbs_.erase(state);
}

std::optional<Image> Slider::thumbImage(ControlState state) const {
  auto it = thumbs_.find(state);
  if (it == thumbs_.end()) return std::nullopt;
  return it->second;
}

void Slider::slide(float value) {
  if (!isEnabled() || !isUserInteractionEnabled()) return;
  setValue(value);
  sendActions(ControlEvent::ValueChanged);
}

void Slider::drawContent(DisplayList& list, Rect frame) const {
  double range = maximum_ - minimum_;
  // An empty range would divide by zero; the thumb rests at the left end instead.
  double fraction = range > 0 ? (value_ - minimum_) / range : 0;
  auto thumb = thumbImage(isHighlighted() ? ControlState::Highlighted : ControlState::Normal);
  // A highlighted slider without its own picture uses the normal one, and without that a plain
  // ellipse.
  if (!thumb) thumb = thumbImage(ControlState::Normal);
  Size thumbSize = thumb && thumb->size.width > 0 ? thumb->size : Size{kThumbSide, kThumbSide};
  // The thumb stays within the frame: at width 200 with a 28-point thumb, half way puts its left
  // edge at 86, and the fill ends under its centre at 100.
  double usable = std::max(0.0, frame.width() - thumbSize.width);
  double thumbX = frame.minX() + usable * fraction;
  Rect track{{frame.minX(), frame.midY() - kTrackHeight / 2}, {frame.width(), kTrackHeight}};
  Shape trackShape{.kind = Shape::Kind::Capsule, .rect = track};
  list.add(draw::Fill{trackShape, maximumTrack_});
  Rect filled{track.origin, {thumbX - frame.minX() + thumbSize.width / 2, kTrackHeight}};
  list.add(draw::Fill{Shape{.kind = Shape::Kind::Capsule, .rect = filled}, minimumTrackTintColor()});
  Rect thumbRect{{thumbX, frame.midY() - thumbSize.height / 2}, thumbSize};
  if (thumb)
    list.add(draw::Image{thumb->source, thumbRect, ContentMode::Fit, thumb->isTemplate, effectiveTintColor()});
  else
    list.add(draw::Fill{Shape{.kind = Shape::Kind::Ellipse, .rect = thumbRect}, colors::white});
}

std::string Slider::describe() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "value=%g range=%g...%g", value_, minimum_, maximum_);
  return buffer;
}

}  // namespace platform::ui::uikit
