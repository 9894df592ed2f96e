#pragma once

#include <string>

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/text/AttributedText.h"

namespace platform::ui {

class Primitive;

// How text is set from the environment (Text, text fields).
ParagraphStyle paragraphStyle(const EnvironmentValues& environment);
// The height of one line in `font`.
double lineHeight(const Font& font);
// The text of a Text view, or empty for any other view.
std::string plainTextOf(const Primitive* primitive);

}  // namespace platform::ui
