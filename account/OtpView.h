#pragma once

#include <functional>
#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

// A row of code boxes driven by one hidden text field: each box shows one character of the code; the box
// that takes the next character is outlined while the keypad is up. A tap on the row brings the keypad
// back. When the code reaches `length` characters the keypad closes and `doSomething` runs with it; a
// longer text (a pasted code) is cut to six characters first.
struct OtpView : platform::ui::View<OtpView> {
  platform::ui::Color activeIndicatorColor;
  platform::ui::Color inactiveIndicatorColor;
  std::function<void(const std::string&)> doSomething;
  int length = 6;
  platform::ui::Binding<std::string> otpText;
  platform::ui::FocusState<bool> isKeyboardShowing{false};
  std::string identifier = "otp";

  OtpView(platform::ui::Color activeIndicatorColor, platform::ui::Color inactiveIndicatorColor,
          std::function<void(const std::string&)> doSomething, int length, platform::ui::Binding<std::string> otpText,
          std::string identifier = "otp")
      : activeIndicatorColor(activeIndicatorColor),
        inactiveIndicatorColor(inactiveIndicatorColor),
        doSomething(std::move(doSomething)),
        length(length),
        otpText(std::move(otpText)),
        identifier(std::move(identifier)) {}

  platform::ui::AnyView body() const;
};

// The first `limit` characters of `text`.
std::string firstCharacters(const std::string& text, std::size_t limit);

}  // namespace yumbora
