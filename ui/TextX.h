#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// The app's standard text: given colour, font and alignment, optionally underlined in the text's colour. It wraps
// onto as many lines as it needs and is never cut.
struct TextX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Leading;
  platform::ui::Font font;
  bool showUnderLine = false;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
