#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"

namespace yumbora {

// The app's single-line input: an optional label over a 50-point pill, "Enter " + placeholder, a border while
// focused. Edits made in the field are stored and then reported; afterwards the text is cut to `textLimit`
// characters (grapheme clusters), without a report of the cut.
struct TextFieldX : platform::ui::View<TextFieldX> {
  platform::ui::FocusState<bool> isTextFieldFocused{false};
  platform::ui::Binding<std::string> strTextValue;
  std::string titleName;
  std::string placeholder;
  bool showTopLabel = true;
  platform::ui::KeyboardType keyboardType = platform::ui::KeyboardType::Default;
  std::int64_t textLimit = INT64_MAX;
  std::function<void(const std::string&)> editingChanged{};

  TextFieldX(platform::ui::Binding<std::string> strTextValue, std::string titleName, std::string placeholder,
             bool showTopLabel, platform::ui::KeyboardType keyboardType, std::int64_t textLimit,
             std::function<void(const std::string&)> editingChanged = {})
      : strTextValue(std::move(strTextValue)),
        titleName(std::move(titleName)),
        placeholder(std::move(placeholder)),
        showTopLabel(showTopLabel),
        keyboardType(keyboardType),
        textLimit(textLimit),
        editingChanged(std::move(editingChanged)) {}

  // The first `limit` characters of `text`, or the text itself when it is not longer.
  static std::string limited(const std::string& text, std::int64_t limit);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
