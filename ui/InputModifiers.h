#pragma once

#include <optional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"

namespace yumbora {

// Pads a text input and makes the whole padded area a tap target that gives the input focus.
struct FocusablePadding {
  platform::ui::AnyView content;
  platform::ui::Edge edges = platform::ui::AllEdges;
  std::optional<double> size{};
  platform::ui::FocusState<bool> focused{false};

  platform::ui::AnyView body() const;
};

// Lays a clear button over the trailing end of a field while it has focus; a tap empties the text and leaves the
// focus where it is.
struct TextFieldClearButton {
  platform::ui::AnyView content;
  platform::ui::Binding<std::string> fieldText;
  // The field's own focus state, read through a binding.
  platform::ui::Binding<bool> isTextFieldFocused;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
