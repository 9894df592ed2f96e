#pragma once

#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/FocusState.h"
#include "platform/ui/state/State.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// The pill-shaped search input: icon, field bound to the screen's search text, a clear button while focused, and
// `onTapped` for the keyboard's search key. It filters nothing itself.
struct SearchViews : platform::ui::View<SearchViews> {
  platform::ui::Binding<std::string> searchText;
  std::string placeholderName;
  platform::ui::Font font;
  std::function<void()> onCommit{};
  platform::ui::FocusState<bool> isTextFieldFocused{false};
  platform::ui::State<bool> isCleaderTextBtn;
  std::function<void()> onTapped{};
  // Takes the focus as it comes on screen, on a page that is there to be typed into.
  bool focusedWhenShown = false;

  SearchViews(platform::ui::Binding<std::string> searchText, std::string placeholderName, platform::ui::Font font,
              std::function<void()> onCommit, bool isCleaderTextBtn, std::function<void()> onTapped)
      : searchText(std::move(searchText)),
        placeholderName(std::move(placeholderName)),
        font(std::move(font)),
        onCommit(std::move(onCommit)),
        isCleaderTextBtn(isCleaderTextBtn),
        onTapped(std::move(onTapped)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
