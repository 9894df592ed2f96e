/*
 * Stacks a translucent layer that runs past the safe area beneath a spinner, and gives the pair
 * one identifier.
 */
#include "ui/AccountProgressOverlay.h"

#include "platform/ui/UI.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView AccountProgressOverlay() {
  return ZStack({Color(colors::white).opacity(0.5).ignoresSafeArea(),
                 ProgressView().tint(theme::mainColor()).scaleEffect(2)})
      .accessibilityIdentifier("account.progress");
}

}  // namespace yumbora
