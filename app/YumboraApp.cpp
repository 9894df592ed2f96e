#include "app/YumboraApp.h"

#include "app/CoordinatorView.h"
#include "app/PushTapObservers.h"
#include "app/UserViewModel.h"

namespace yumbora {

YumboraApp::YumboraApp()
    : appDelegate_(std::make_unique<AppDelegate>()),
      exploreManager_(std::make_shared<ExploreEnvermentObject>()),
      viewModel_(std::make_shared<RootPopupViewModel>()) {
  HeldPushTaps::shared().start();
  AppDelegate::startNetworkMonitor();
  if (UserViewModel::shared()) UserViewModel::refreshSiteSettingsInBackground([] {});
}

platform::ui::AnyView YumboraApp::body() const {
  return platform::ui::AnyView(CoordinatorView{}).environmentObject(exploreManager_).environmentObject(viewModel_);
}

}  // namespace yumbora
