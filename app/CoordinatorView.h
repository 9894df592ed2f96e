#pragma once

#include <cstdint>
#include <string>

#include "app/Coordinator.h"
#include "app/RootPopupViewModel.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The root view of the window: a two-second splash, then the maintenance, forced-update or offline screen, or
// the navigation stack over the root page the stored flags choose, with the in-app-update prompt above that
// page. The stack carries the observers of pushes tapped, forced logout and reachability, and the four covers
// they open. Needs a RootPopupViewModel in its environment.
struct CoordinatorView : platform::ui::View<CoordinatorView> {
  platform::ui::StateObject<Coordinator> coordinator;
  platform::ui::State<bool> isActive{false};
  platform::ui::State<bool> isForceLogout{false};
  platform::ui::State<bool> isAppInOffline{false};
  platform::ui::State<bool> isOrderTrack{false};
  platform::ui::State<bool> isOrderReceipt{false};
  platform::ui::State<bool> isRestaurantChat{false};
  platform::ui::State<bool> isAdminChat{false};
  platform::ui::EnvironmentObject<RootPopupViewModel> viewModel;
  platform::ui::State<std::int64_t> orderId{0};
  platform::ui::State<std::string> resId{""};

  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView splash() const;
  platform::ui::AnyView navigationStack() const;
  platform::ui::AnyView rootContent() const;
  platform::ui::AnyView withObservers(platform::ui::AnyView stack) const;
  platform::ui::AnyView withCovers(platform::ui::AnyView stack) const;
  void launchTask() const;
  void observeOffline() const;
};

// How long the splash shows.
inline constexpr double kSplashSeconds = 2.0;

}  // namespace yumbora
