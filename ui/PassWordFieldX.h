#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The password input: a label over a pill whose text is hidden until the eye button shows it. The shown or
// hidden form is the control's own state; both forms edit the same bound password.
struct PassWordFieldX : platform::ui::View<PassWordFieldX> {
  platform::ui::FocusState<bool> isTextFieldFocused{false};
  platform::ui::Binding<std::string> strPassword;
  platform::ui::State<bool> showPassword;
  std::string placeholder;

  PassWordFieldX(platform::ui::Binding<std::string> strPassword, bool showPassword, std::string placeholder)
      : strPassword(std::move(strPassword)), showPassword(showPassword), placeholder(std::move(placeholder)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
