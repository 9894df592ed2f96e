#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Shapes.h"

namespace yumbora::discovery_style {

// A border drawn over a control; touches go through it to the control.
inline platform::ui::AnyView outline(const platform::ui::ShapeSpec& shape, const platform::ui::Color& color,
                                     double width) {
  return platform::ui::AnyView(shape.stroke(color, width)).allowsHitTesting(false);
}

}  // namespace yumbora::discovery_style
