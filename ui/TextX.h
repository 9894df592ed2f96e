#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// The app's standard text: given colour, font and alignment, optionally underlined in the text's colour. It wraps
// onto as many lines as it needs and is never cut, and never inside one of the parts it keeps together.
struct TextX {
  std::string text;
  platform::ui::Color textColor;
  platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Leading;
  platform::ui::Font font;
  bool showUnderLine = false;
  // Parts of `text` that never break over two lines, wherever they occur ("05:00 PM - 11:00 PM").
  std::vector<std::string> keptTogether{};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
