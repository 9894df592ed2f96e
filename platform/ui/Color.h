#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/core/ViewModifiers.h"

namespace platform::ui {

// An sRGB colour with straight (not premultiplied) alpha, components 0...1.
struct Color : ViewModifiers<Color> {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  // The asset name this colour was looked up by, kept for tree dumps; empty for literal colours.
  std::string name;

  Color() = default;
  Color(double r, double g, double b, double a = 1) : red(r), green(g), blue(b), alpha(a) {}
  static Color rgb(double r, double g, double b, double a = 1) { return Color(r, g, b, a); }
  static Color hex(std::uint32_t rgb, double a = 1) {
    return Color(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a);
  }
  static Color white(double w, double a = 1) { return Color(w, w, w, a); }

  Color opacity(double factor) const {
    Color c = *this;
    c.alpha *= factor;
    return c;
  }
  bool isClear() const { return alpha <= 0; }
  // "#RRGGBB" or "#RRGGBBAA" when not opaque.
  std::string hexString() const;

  friend bool operator==(const Color& a, const Color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  }
};

namespace colors {
inline const Color black = Color::rgb(0, 0, 0);
inline const Color white = Color::rgb(1, 1, 1);
inline const Color clear = Color::rgb(0, 0, 0, 0);
inline const Color red = Color::rgb(1, 0.231, 0.188);
inline const Color green = Color::rgb(0.204, 0.780, 0.349);
inline const Color blue = Color::rgb(0, 0.478, 1);
inline const Color gray = Color::rgb(0.557, 0.557, 0.576);
inline const Color orange = Color::rgb(1, 0.584, 0);
inline const Color yellow = Color::rgb(1, 0.8, 0);
// The default text colour (label) and the placeholder / secondary colour.
inline const Color primary = Color::rgb(0, 0, 0);
inline const Color secondary = Color::rgb(0.235, 0.235, 0.263, 0.6);
inline const Color accent = blue;
// The gray, red and blue of small text on a white ground: the platform's increased-contrast variants, which
// read at 4.5:1 where the plain ones do not.
inline const Color grayText = Color::rgb(0.424, 0.424, 0.439);
inline const Color redText = Color::rgb(0.843, 0, 0.082);
inline const Color blueText = Color::rgb(0, 0.384, 0.8);
}  // namespace colors

}  // namespace platform::ui
