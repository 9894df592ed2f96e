#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui::uikit {

// The drawing properties of a view's backing layer, with the platform layer's defaults.
struct Layer {
  double cornerRadius = 0;
  double borderWidth = 0;
  Color borderColor = colors::black;
  float shadowOpacity = 0;
  Color shadowColor = colors::black;
  double shadowRadius = 3;
  Size shadowOffset{0, -3};
  bool masksToBounds = false;

  // Present when the layer is a gradient layer: its colours run from start to end (unit points of the bounds).
  struct Gradient {
    std::vector<Color> colors{};
    UnitPoint startPoint{0.5, 0};
    UnitPoint endPoint{0.5, 1};
  };
  std::optional<Gradient> gradient{};
};

}  // namespace platform::ui::uikit
