#pragma once

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// Hides the shell's tab bar each time the content comes on screen. Leaving the screen changes nothing: the
// bar stays as the last call left it.
struct HiddenTabBar {
  platform::ui::AnyView content;
  bool animated = false;

  platform::ui::AnyView body() const;
};

// Shows the shell's tab bar each time the content comes on screen.
struct ShowTabBar {
  platform::ui::AnyView content;
  bool animated = false;

  platform::ui::AnyView body() const;
};

platform::ui::AnyView tabBarShown(const platform::ui::AnyView& content, bool animated);
platform::ui::AnyView tabBarHidden(const platform::ui::AnyView& content, bool animated);
// tabBarHidden when `hidden` is set, else tabBarShown.
platform::ui::AnyView tabBarVisibility(const platform::ui::AnyView& content, bool hidden, bool animated);

}  // namespace yumbora
