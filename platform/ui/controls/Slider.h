#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

struct SliderOptions {
  double minimum = 0;
  double maximum = 1;
  // Values snap to multiples of the step above the minimum.
  std::optional<double> step{};
  std::function<void(bool editing)> onEditingChanged{};
  // The picture drawn as the thumb (an image asset's name), in place of the white disc.
  std::optional<std::string> thumbImage{};
  // The track before the thumb (the accent colour when none) and after it (a light translucent grey when none).
  std::optional<Color> minimumTrackTint{};
  std::optional<Color> maximumTrackTint{};
};

// A track with a thumb: dragging along it sets the value by where the touch is.
AnyView Slider(Binding<double> value, SliderOptions options = {});

}  // namespace platform::ui
