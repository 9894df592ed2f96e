#include "platform/ui/text/FontTable.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <mutex>

namespace platform::ui {

namespace {
// Gilroy is a geometric sans with a large x-height; Lato's widths come closest among Debian's fonts. Fredoka
// is a rounded display face; Quicksand Bold is the rounded stand-in. The system font is Lato too, so prices,
// placeholders and plain texts beside the labels read as one typeface.
const std::vector<FontFace> kFaces = {
    {"Gilroy-Regular", "Lato", PANGO_WEIGHT_NORMAL, "/usr/share/fonts/truetype/lato/Lato-Regular.ttf"},
    {"Gilroy-Medium", "Lato", PANGO_WEIGHT_MEDIUM, "/usr/share/fonts/truetype/lato/Lato-Medium.ttf"},
    {"Gilroy-SemiBold", "Lato", PANGO_WEIGHT_SEMIBOLD, "/usr/share/fonts/truetype/lato/Lato-Semibold.ttf"},
    {"Gilroy-Bold", "Lato", PANGO_WEIGHT_BOLD, "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"},
    // Avenir, a humanist sans, measures and draws the support chat's boards; Lato stands in for it too.
    {"Avenir-Medium", "Lato", PANGO_WEIGHT_MEDIUM, "/usr/share/fonts/truetype/lato/Lato-Medium.ttf"},
    {"Avenir-Roman", "Lato", PANGO_WEIGHT_NORMAL, "/usr/share/fonts/truetype/lato/Lato-Regular.ttf"},
    {"Fredoka-SemiBold", "Quicksand", PANGO_WEIGHT_BOLD, "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
    {"Fredoka-Regular", "Quicksand", PANGO_WEIGHT_NORMAL, "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"},
};

PangoWeight pangoWeight(FontWeight w) {
  switch (w) {
    case FontWeight::UltraLight:
      return PANGO_WEIGHT_ULTRALIGHT;
    case FontWeight::Thin:
      return PANGO_WEIGHT_THIN;
    case FontWeight::Light:
      return PANGO_WEIGHT_LIGHT;
    case FontWeight::Regular:
      return PANGO_WEIGHT_NORMAL;
    case FontWeight::Medium:
      return PANGO_WEIGHT_MEDIUM;
    case FontWeight::Semibold:
      return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::Bold:
      return PANGO_WEIGHT_BOLD;
    case FontWeight::Heavy:
      return PANGO_WEIGHT_HEAVY;
    case FontWeight::Black:
      return PANGO_WEIGHT_ULTRABOLD;
  }
  return PANGO_WEIGHT_NORMAL;
}
}  // namespace

const std::vector<FontFace>& FontTable::faces() { return kFaces; }

const char* FontTable::systemFamily() { return "Lato"; }

void FontTable::registerFonts() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const auto& face : kFaces) {
      std::error_code ec;
      if (std::filesystem::exists(face.file, ec))
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(face.file.c_str()));
    }
  });
}

const FontFace* FontTable::find(std::string_view postScriptName) {
  for (const auto& face : kFaces)
    if (face.postScriptName == postScriptName) return &face;
  return nullptr;
}

PangoFontDescription* FontTable::describe(const Font& font) {
  PangoFontDescription* desc = pango_font_description_new();
  if (const FontFace* face = font.postScriptName.empty() ? nullptr : find(font.postScriptName)) {
    pango_font_description_set_family(desc, face->family.c_str());
    pango_font_description_set_weight(desc, face->weight);
  } else {
    // An unknown custom name falls back to the system font, as the platform does.
    const char* family = font.design == FontDesign::Monospaced ? "DejaVu Sans Mono"
                         : font.design == FontDesign::Serif    ? "DejaVu Serif"
                         : font.design == FontDesign::Rounded  ? "Quicksand"
                                                               : systemFamily();
    pango_font_description_set_family(desc, family);
    pango_font_description_set_weight(desc, pangoWeight(font.weight));
  }
  if (font.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
  return desc;
}

}  // namespace platform::ui
