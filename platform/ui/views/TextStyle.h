#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/text/AttributedText.h"

namespace platform::ui {

class Node;
class Primitive;
class TextLayout;

// How text is set from the environment (Text, text fields).
ParagraphStyle paragraphStyle(const EnvironmentValues& environment);
// The height of one line in `font`.
double lineHeight(const Font& font);
// The text of a Text view, or empty for any other view.
std::string plainTextOf(const Primitive* primitive);
// What a Text node draws: the layout it was last placed with, and the font and colour of its first run.
struct ShownText {
  std::shared_ptr<const TextLayout> layout;
  Font font;
  Color color;
};
// Empty for any other node, or a Text not yet placed.
std::optional<ShownText> shownTextOf(const Node& node);

}  // namespace platform::ui
