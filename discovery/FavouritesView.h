#pragma once

#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The diner's favourite restaurants as cards; a heart removes one, a tap opens its menu.
struct FavouritesView : platform::ui::View<FavouritesView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<HomeViewModel> favouritesVM{[] { return HomeViewModel::make(); }};
  platform::ui::State<bool> isLoadingFalse{true};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
