#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// Reads HTML from the service into styled text, without network access, scripts or external entities. Runs
// carry the font, colour, underline and strike-through their markup gives; block elements and <br> break lines,
// white space collapses as a browser collapses it, and links read as their text, underlined in link blue, their
// address on the runs. When the first character has no font of its own, the system font of size 12 is set over the
// whole text. Nothing for text that is not valid UTF-8 or that the reader rejects; HTML without text gives an empty
// text.
std::optional<platform::ui::AttributedText> htmlToAttributedString(std::string_view html);

// The text with `font` on every run; colours, underlines and strike-throughs stay.
platform::ui::AttributedText applyingFont(platform::ui::AttributedText text, const platform::ui::Font& font);

}  // namespace yumbora
