#pragma once

// The app's look in one place: its typeface by weight, its named colours, and the shapes its cards and chips
// are cut to. Screens take their fonts and colours from here rather than spelling names out.
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Shapes.h"

namespace yumbora::theme {

// Gilroy, the app's typeface, by weight.
inline platform::ui::Font regular(double size) { return platform::ui::Font::custom("Gilroy-Regular", size); }
inline platform::ui::Font medium(double size) { return platform::ui::Font::custom("Gilroy-Medium", size); }
inline platform::ui::Font semiBold(double size) { return platform::ui::Font::custom("Gilroy-SemiBold", size); }
inline platform::ui::Font bold(double size) { return platform::ui::Font::custom("Gilroy-Bold", size); }
// The rounded face of the splash and the location screens' headings.
inline platform::ui::Font fredoka(double size) { return platform::ui::Font::custom("Fredoka-SemiBold", size); }

// The names of the colours in the asset catalogue, as the imperative screens and the tests ask for them.
namespace colorName {
inline constexpr const char* kMain = "MainColor";
inline constexpr const char* kText = "TextColor";
inline constexpr const char* kBackground = "BGColor";
inline constexpr const char* kDarkText = "DarkTextColor";
inline constexpr const char* kSubdarkText = "subdarkTextcolor";
inline constexpr const char* kDartTextNew = "dartTextnew";
inline constexpr const char* kDarkRed = "DarkRed";
inline constexpr const char* kAppGreen = "AppGreenColor";
inline constexpr const char* kOfferText = "OfferTextColor";
}  // namespace colorName

// The named colours, looked up in the catalogue installed when they are asked for.
inline platform::ui::Color mainColor() { return platform::ui::namedColor(colorName::kMain); }
inline platform::ui::Color textColor() { return platform::ui::namedColor(colorName::kText); }
inline platform::ui::Color backgroundColor() { return platform::ui::namedColor(colorName::kBackground); }
inline platform::ui::Color darkTextColor() { return platform::ui::namedColor(colorName::kDarkText); }
inline platform::ui::Color subdarkTextColor() { return platform::ui::namedColor(colorName::kSubdarkText); }
inline platform::ui::Color dartTextNew() { return platform::ui::namedColor(colorName::kDartTextNew); }
inline platform::ui::Color darkRed() { return platform::ui::namedColor(colorName::kDarkRed); }
inline platform::ui::Color appGreenColor() { return platform::ui::namedColor(colorName::kAppGreen); }
inline platform::ui::Color offerTextColor() { return platform::ui::namedColor(colorName::kOfferText); }

// A card (a picture, a block of content) is cut to a rounded rectangle; a chip and a pill button to a
// capsule-like one.
inline platform::ui::ShapeSpec cardShape() {
  return platform::ui::RoundedRectangle(12, platform::ui::CornerStyle::Continuous);
}
inline platform::ui::ShapeSpec chipShape() {
  return platform::ui::RoundedRectangle(25, platform::ui::CornerStyle::Continuous);
}

}  // namespace yumbora::theme
