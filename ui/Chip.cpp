/*
 * Draws the chip's label over a fill chosen by selection, with a one-point outline on top that
 * takes no touches.
 */
#include "ui/Chip.h"

#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;

AnyView Chip::body() const {
  return AnyView(label)
      .background(theme::chipShape().fill(isSelected ? selectedFill : fill))
      .overlay(AnyView(theme::chipShape().stroke(isSelected ? selectedStroke : stroke, 1)).allowsHitTesting(false));
}

}  // namespace yumbora
