#pragma once

#include <string>

namespace platform::ui {

enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };
enum class FontDesign { Default, Rounded, Monospaced, Serif };

// The platform's text styles at the default content size.
enum class TextStyle {
  LargeTitle,
  Title,
  Title2,
  Title3,
  Headline,
  Body,
  Callout,
  Subheadline,
  Footnote,
  Caption,
  Caption2
};

// A font as the views ask for it: the system font (optionally by text style) or a custom font by its PostScript
// name. FontTable maps it to an installed font.
struct Font {
  std::string postScriptName;  // empty for the system font
  double size = 17;
  FontWeight weight = FontWeight::Regular;
  FontDesign design = FontDesign::Default;
  bool italic = false;

  static Font custom(std::string postScriptName, double size) { return {std::move(postScriptName), size}; }
  static Font system(double size, FontWeight weight = FontWeight::Regular, FontDesign design = FontDesign::Default) {
    return {{}, size, weight, design};
  }
  static Font style(TextStyle style);
  static Font body() { return style(TextStyle::Body); }

  Font withWeight(FontWeight w) const {
    Font f = *this;
    f.weight = w;
    return f;
  }
  Font bold() const { return withWeight(FontWeight::Bold); }
  Font withItalic() const {
    Font f = *this;
    f.italic = true;
    return f;
  }
  Font scaled(double factor) const {
    Font f = *this;
    f.size *= factor;
    return f;
  }
  // "Gilroy-Medium 16" or "System Semibold 17", for tree dumps.
  std::string displayName() const;

  friend bool operator==(const Font&, const Font&) = default;
};

// The size of a text style at the default content size.
double textStyleSize(TextStyle style);

}  // namespace platform::ui
