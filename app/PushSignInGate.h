#pragma once

#include <functional>
#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

// A screen a tapped push opens that needs a signed-in diner (an order's tracking, a chat): while no one is signed
// in it says so under its title bar and asks for a sign-in over itself, and once the diner has signed in it is
// the screen itself. Back closes it either way.
struct PushSignInGate : platform::ui::View<PushSignInGate> {
  PushSignInGate(std::string title, std::string message, std::function<platform::ui::AnyView()> screen)
      : title(std::move(title)), message(std::move(message)), screen(std::move(screen)) {}

  std::string title;
  std::string message;
  std::function<platform::ui::AnyView()> screen;
  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<bool> isSigningIn{false};
  // Counts the sign-ins finished here, so the gate looks at the stored flag again.
  platform::ui::State<int> signIns{0};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
