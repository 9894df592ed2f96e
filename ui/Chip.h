#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "ui/Theme.h"

namespace yumbora {

// A chip: its label (a text, with whatever tap it takes) in the chip shape, outlined, and filled with the
// selected fill while selected. Touches go through the outline to the label.
struct Chip {
  platform::ui::AnyView label;
  bool isSelected = false;
  platform::ui::Color fill = platform::ui::colors::white;
  platform::ui::Color selectedFill = theme::darkRed();
  platform::ui::Color stroke = theme::darkTextColor();
  platform::ui::Color selectedStroke = theme::mainColor();

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
