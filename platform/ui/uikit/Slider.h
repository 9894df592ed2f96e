#pragma once

#include <map>
#include <optional>

#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Control.h"
#include "platform/ui/uikit/Image.h"

namespace platform::ui::uikit {

// A value between a minimum and a maximum, with an optional custom thumb picture per state. Setting the value
// from code sends nothing; a drag (`slide`) sends value-changed.
class Slider : public Control {
public:
  using Control::Control;
  std::string className() const override { return "UISlider"; }

  float value() const { return value_; }
  // Clamped to the range.
  void setValue(float value, bool animated = false);
  float minimumValue() const { return minimum_; }
  void setMinimumValue(float v);
  float maximumValue() const { return maximum_; }
  void setMaximumValue(float v);
  void setThumbImage(std::optional<Image> image, ControlState state);
  std::optional<Image> thumbImage(ControlState state) const;
  Color minimumTrackTintColor() const { return minimumTrack_.value_or(effectiveTintColor()); }
  void setMinimumTrackTintColor(std::optional<Color> c) { minimumTrack_ = std::move(c); }
  Color maximumTrackTintColor() const { return maximumTrack_; }
  void setMaximumTrackTintColor(Color c) { maximumTrack_ = std::move(c); }

  // The person moves the thumb to `value`: the value changes and value-changed is sent.
  void slide(float value);

  std::string describe() const override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  float value_ = 0;
  float minimum_ = 0;
  float maximum_ = 1;
  std::map<ControlState, Image> thumbs_;
  std::optional<Color> minimumTrack_;
  Color maximumTrack_ = Color::white(0.85);
};

}  // namespace platform::ui::uikit
