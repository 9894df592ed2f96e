#pragma once

#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The three gate flags the version checks set and the root view shows: forced update, in-app update and
// maintenance. All start false.
class RootPopupViewModel : public platform::ui::ObservableObject {
public:
  platform::ui::Published<bool> isForceFullyUpdate{this, false};
  platform::ui::Published<bool> isInAppUpdate{this, false};
  platform::ui::Published<bool> isAppInMaintenance{this, false};
};

}  // namespace yumbora
