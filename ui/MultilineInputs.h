#pragma once

#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// A 150-point box with a field that grows downwards up to 10 lines. Its border shows once the text is not empty
// or has changed at least once; the placeholder is view state.
struct CustomTextView : platform::ui::View<CustomTextView> {
  platform::ui::Binding<std::string> text;
  platform::ui::State<bool> isEditing;
  platform::ui::State<std::string> placeholder;
  // A tap anywhere in the box, below the text too, puts the caret in it.
  platform::ui::FocusState<bool> fieldFocused{false};

  CustomTextView(platform::ui::Binding<std::string> text, bool isEditing, std::string placeholder)
      : text(std::move(text)), isEditing(isEditing), placeholder(std::move(placeholder)) {}

  platform::ui::AnyView body() const;
};

// A scrolling editor 150 to 200 points high with an optional grey placeholder over it while the text is empty. A
// tap marks it as being edited until it next comes on screen.
struct TextArea : platform::ui::View<TextArea> {
  platform::ui::Binding<std::string> text;
  std::optional<std::string> placeholder;
  platform::ui::State<bool> isEditing;

  TextArea(platform::ui::Binding<std::string> text, std::optional<std::string> placeholder, bool isEditing)
      : text(std::move(text)), placeholder(std::move(placeholder)), isEditing(isEditing) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
