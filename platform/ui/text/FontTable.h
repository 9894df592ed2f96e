#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pango/pango.h>

#include "platform/ui/text/Font.h"

namespace platform::ui {

// The custom fonts the screens name, each mapped to a free stand-in installed from Debian's packages.
struct FontFace {
  std::string postScriptName;
  std::string family;  // the installed family the stand-in belongs to
  PangoWeight weight;
  std::string file;
};

class FontTable {
public:
  static const std::vector<FontFace>& faces();
  // The family that stands in for the system font.
  static const char* systemFamily();
  // Adds the stand-in files to fontconfig's application fonts; missing files are skipped (fontconfig then
  // falls back to a near match). Safe to call more than once.
  static void registerFonts();
  // A new description the caller frees with pango_font_description_free.
  static PangoFontDescription* describe(const Font& font);
  static const FontFace* find(std::string_view postScriptName);
};

}  // namespace platform::ui
