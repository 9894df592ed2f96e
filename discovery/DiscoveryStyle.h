#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Shapes.h"

namespace yumbora::discovery_style {

inline platform::ui::Font gilroyRegular(double size) { return platform::ui::Font::custom("Gilroy-Regular", size); }
inline platform::ui::Font gilroyMedium(double size) { return platform::ui::Font::custom("Gilroy-Medium", size); }
inline platform::ui::Font gilroySemiBold(double size) { return platform::ui::Font::custom("Gilroy-SemiBold", size); }
inline platform::ui::Font fredoka(double size) { return platform::ui::Font::custom("Fredoka-SemiBold", size); }

inline platform::ui::Color mainColor() { return platform::ui::namedColor("MainColor"); }
inline platform::ui::Color bgColor() { return platform::ui::namedColor("BGColor"); }
inline platform::ui::Color textColor() { return platform::ui::namedColor("TextColor"); }
inline platform::ui::Color darkTextColor() { return platform::ui::namedColor("DarkTextColor"); }
inline platform::ui::Color darkRed() { return platform::ui::namedColor("DarkRed"); }

// A border drawn over a control; touches go through it to the control.
inline platform::ui::AnyView outline(const platform::ui::ShapeSpec& shape, const platform::ui::Color& color,
                                     double width) {
  return platform::ui::AnyView(shape.stroke(color, width)).allowsHitTesting(false);
}

}  // namespace yumbora::discovery_style
