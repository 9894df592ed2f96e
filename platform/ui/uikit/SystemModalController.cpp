/*
 * Looks up the parent chain for a presentation to dismiss, and otherwise runs the enclosing
 * dismiss action.
 */
#include "platform/ui/uikit/SystemModalController.h"

namespace platform::ui::uikit {

void SystemModalController::dismissSelf(bool animated) {
  for (const ViewController* c = this; c; c = c->parent())
    if (c->presentingViewController()) {
      dismiss(animated);
      return;
    }
  enclosingDismiss_();
}

}  // namespace platform::ui::uikit
