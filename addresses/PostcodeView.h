#pragma once

#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The first-run question where the diner is: by the current location (to the four-tab shell) or by a typed
// postcode (the postcode search). Both set "is_locationManage". Needs a Coordinator in its environment.
struct PostcodeView : platform::ui::View<PostcodeView> {
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::State<bool> isLoading{false};
  // Shown when no position came, in place of a loader that would stay.
  platform::ui::State<bool> showLocationAlert{false};
  platform::ui::State<bool> showMessage{false};

  platform::ui::AnyView body() const;

  void useCurrentLocation() const;
  void onLocationFetched() const;
  void onLocationPostcodeFound() const;
  void enterLocationManually() const;
};

}  // namespace yumbora
