#pragma once

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

// A system controller that closes itself when the person is done with it (the image picker, the share sheet).
// Presented by a controller, it dismisses that presentation; placed in a declarative presentation (a representable
// that is a sheet's content), it closes that presentation through the dismiss action the bridge hands it.
class SystemModalController : public ViewController {
public:
  void setEnclosingDismiss(DismissAction dismiss) { enclosingDismiss_ = std::move(dismiss); }
  void dismissSelf(bool animated);

private:
  DismissAction enclosingDismiss_;
};

}  // namespace platform::ui::uikit
