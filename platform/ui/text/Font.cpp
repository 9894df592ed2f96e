/*
 * Turns text styles into system fonts of fixed size and weight, and names fonts for display. A
 * style's size comes from one table, and its weight is regular except for the headline.
 */
#include "platform/ui/text/Font.h"

#include <cstdio>

namespace platform::ui {

double textStyleSize(TextStyle style) {
  switch (style) {
    case TextStyle::LargeTitle:
      return 34;
    case TextStyle::Title:
      return 28;
    case TextStyle::Title2:
      return 22;
    case TextStyle::Title3:
      return 20;
    case TextStyle::Headline:
      return 17;
    case TextStyle::Body:
      return 17;
    case TextStyle::Callout:
      return 16;
    case TextStyle::Subheadline:
      return 15;
    case TextStyle::Footnote:
      return 13;
    case TextStyle::Caption:
      return 12;
    case TextStyle::Caption2:
      return 11;
  }
  // Reached only by a value outside the enumerators; it gets the body size.
  return 17;
}

Font Font::style(TextStyle style) {
  // Headline and Body are both 17 points, so the semibold weight is what tells them apart.
  return system(textStyleSize(style), style == TextStyle::Headline ? FontWeight::Semibold : FontWeight::Regular);
}

namespace {
const char* weightName(FontWeight w) {
  switch (w) {
    case FontWeight::UltraLight:
      return "UltraLight";
    case FontWeight::Thin:
      return "Thin";
    case FontWeight::Light:
      return "Light";
    case FontWeight::Regular:
      return "Regular";
    case FontWeight::Medium:
      return "Medium";
    case FontWeight::Semibold:
      return "Semibold";
    case FontWeight::Bold:
      return "Bold";
    case FontWeight::Heavy:
      return "Heavy";
    case FontWeight::Black:
      return "Black";
  }
  return "Regular";
}
}  // namespace

std::string Font::displayName() const {
  char size[32];
  // %g drops trailing zeros: 16.0 prints as "16" and 12.5 as "12.5".
  std::snprintf(size, sizeof size, "%g", this->size);
  // A custom font is named by its PostScript name and size alone; weight and italic do not show,
  // so two such fonts can differ and still print the same.
  if (!postScriptName.empty()) return postScriptName + " " + size;
  // An italic semibold system font of 17 points gives "System Semibold Italic 17"; the design is
  // left out.
  return std::string("System ") + weightName(weight) + (italic ? " Italic " : " ") + size;
}

}  // namespace platform::ui
