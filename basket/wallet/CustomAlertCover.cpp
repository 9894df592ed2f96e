/*
 * Wraps a view in the full-screen cover that carries the custom alert.
 */
#include "basket/wallet/CustomAlertCover.h"

#include "platform/ui/UI.h"
#include "ui/CustomAlertView.h"
#include "ui/DisableAnimationsTransaction.h"

namespace yumbora {

using namespace platform::ui;

AnyView customAlertCover(const AnyView& view, std::string titleKey, Binding<bool> isPresented,
                         Binding<std::string> image, std::string actionTextKey, std::function<void()> action,
                         std::function<AnyView()> message) {
  return view
      .fullScreenCover(
          isPresented,
          [=] {
            // The builder runs after this function has returned, so everything is captured by
            // value. The alert gets the same isPresented binding as the cover, which lets its
            // buttons close the cover.
            return AnyView(
                CustomAlertView<NoAlertValue, AnyView>(titleKey, isPresented, image, actionTextKey, action, message));
          },
          CoverOptions{.clearBackground = true})
      .transaction(disableAnimationsTransaction(isPresented));
}

}  // namespace yumbora
