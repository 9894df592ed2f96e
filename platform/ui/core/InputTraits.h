#pragma once

namespace platform::ui {

enum class KeyboardType { Default, EmailAddress, NumberPad, DecimalPad, PhonePad, URL, ASCIICapable };
enum class SubmitLabel { Done, Go, Join, Next, Return, Search, Send, Continue };
enum class TextInputAutocapitalization { Never, Words, Sentences, Characters };

}  // namespace platform::ui
