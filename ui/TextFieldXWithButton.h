#pragma once

#include <functional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// A single-line input with a small text button at the trailing end of its pill. The placeholder word is view
// state: a control on screen keeps the one it was first made with.
struct TextFieldXWithButton : platform::ui::View<TextFieldXWithButton> {
  platform::ui::FocusState<bool> isTextFieldFocused{false};
  platform::ui::State<std::string> placeholder;
  platform::ui::Binding<std::string> strTextValue;
  std::string titleName;
  std::string btnTitle;
  platform::ui::Color btnTitleColor;
  platform::ui::KeyboardType keyboardType = platform::ui::KeyboardType::Default;
  bool showTopLabel = true;
  std::function<void()> buttonAction{};

  TextFieldXWithButton(std::string placeholder, platform::ui::Binding<std::string> strTextValue, std::string titleName,
                       std::string btnTitle, platform::ui::Color btnTitleColor, platform::ui::KeyboardType keyboardType,
                       bool showTopLabel, std::function<void()> buttonAction)
      : placeholder(std::move(placeholder)),
        strTextValue(std::move(strTextValue)),
        titleName(std::move(titleName)),
        btnTitle(std::move(btnTitle)),
        btnTitleColor(std::move(btnTitleColor)),
        keyboardType(keyboardType),
        showTopLabel(showTopLabel),
        buttonAction(std::move(buttonAction)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
