/*
 * Builds the one-button alert and presents it as a full-screen cover with a clear background, so
 * the screen beneath stays visible.
 */
#include "restaurant/MenuAlertCover.h"

#include "ui/CustomAlertView.h"
#include "ui/DisableAnimationsTransaction.h"

namespace yumbora {

using namespace platform::ui;

AnyView customAlertCover(Binding<bool> isPresented, std::string actionTextKey, std::function<void()> action,
                         std::function<AnyView()> title, std::function<AnyView()> message) {
  return AnyView(CustomAlert<AnyView>(std::move(isPresented), std::move(actionTextKey), std::move(action),
                                      std::move(title), std::move(message)));
}

AnyView attachCustomAlertCover(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content) {
  // One binding drives both the cover and the transaction, so the animations are switched off by
  // the same flag that shows the alert.
  return view.fullScreenCover(isPresented, std::move(content), CoverOptions{.clearBackground = true})
      .transaction(disableAnimationsTransaction(isPresented));
}

}  // namespace yumbora
