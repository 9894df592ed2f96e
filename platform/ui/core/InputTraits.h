#pragma once

namespace platform::ui {

enum class KeyboardType { Default, EmailAddress, NumberPad, DecimalPad, PhonePad, URL, ASCIICapable };
enum class SubmitLabel { Done, Go, Join, Next, Return, Search, Send, Continue };
enum class TextInputAutocapitalization { Never, Words, Sentences, Characters };
// The key of a physical keyboard that presses a button: Return (the screen's default action), Escape (its
// cancel choice), or either (the only way out of what shows, such as a one-button alert's confirm).
enum class KeyboardShortcut { DefaultAction, CancelAction, OnlyAction };

}  // namespace platform::ui
