#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/CharacterSet.h"

namespace yumbora {

// One rule for a text input. Lengths count characters as a person sees them (grapheme clusters); every bound is
// inclusive. A rule with every default accepts every text.
struct Validation {
  std::int64_t minimumLength = 0;
  std::optional<std::int64_t> maximumLength{};
  std::optional<double> maximumValue{};
  std::optional<double> minimumValue{};
  std::optional<CharacterSet> characterSet{};
  // A case-insensitive regular expression a complete text must match as a whole.
  std::optional<std::string> format{};

  // The complete check (`isComplete`) applies every limit; the partial check, for a text still being typed,
  // only the maximum length, the maximum value and the character set. A format that does not compile fails.
  bool validate(std::string_view text, bool isComplete) const;
};

// A location and a length in UTF-16 code units, as a text field's change callback reports an edit.
struct TextRange {
  std::int64_t location = 0;
  std::int64_t length = 0;
};

// `text` with the UTF-16 `range` replaced by `replacement`; nothing when the range is outside the text.
std::optional<std::string> replacingUTF16Range(std::string_view text, TextRange range, std::string_view replacement);

// Applies an optional rule to finished texts and to edits about to happen. Conforming types provide `validation`.
template <class Self>
struct InputValidatable {
  bool validateText(std::string_view text) const {
    const auto& rule = self().validation;
    return !rule || rule->validate(text, true);
  }

  // The text the edit would leave: the empty text without a current text; the current text unchanged when there
  // is no replacement or it is to be ignored. An edit whose range lies outside the current text is refused.
  bool validateEdit(const std::optional<std::string>& replacement, const std::optional<std::string>& currentText,
                    TextRange range, bool ignoresReplacement) const {
    const auto& rule = self().validation;
    if (!rule) return true;
    if (!currentText) return rule->validate("", false);
    if (!replacement || ignoresReplacement) return rule->validate(*currentText, false);
    const auto candidate = replacingUTF16Range(*currentText, range, *replacement);
    return candidate && rule->validate(*candidate, false);
  }

private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

struct InputValidator : InputValidatable<InputValidator> {
  std::optional<Validation> validation{};

  InputValidator(std::optional<Validation> rule = std::nullopt) : validation(std::move(rule)) {}
};

}  // namespace yumbora
