#pragma once

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// The one imperative text input that takes typed text (a text field or an editable text view), or null.
// Taking the focus makes the input that had it give it up, as a window's first responder does.
View* firstResponder();
// Text fields and text views report here as they take and give up the focus.
void noteFirstResponder(View& input);
void noteResigned(View& input);
// Makes the input that has the focus give it up (the declarative layer's field took it).
void resignCurrentFirstResponder();

}  // namespace platform::ui::uikit
