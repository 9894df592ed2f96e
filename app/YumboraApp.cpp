/*
 * Builds the objects that live as long as the app, starts the listeners for pushes and the
 * network, and hands the shared objects to the root view through its environment.
 */
#include "app/YumboraApp.h"

#include "app/CoordinatorView.h"
#include "app/PushTapObservers.h"
#include "app/UserViewModel.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

YumboraApp::YumboraApp(LaunchTasks tasks)
    : appDelegate_(std::make_unique<AppDelegate>(std::move(tasks))),
      exploreManager_(std::make_shared<ExploreEnvermentObject>()),
      viewModel_(std::make_shared<RootPopupViewModel>()) {
  HeldPushTaps::shared().start();
  // `pushBanners_` is already made here: its initialiser in the class runs before the
  // constructor's body.
  pushBanners_->listen(platform::notifications::UserNotificationCenter::current());
  AppDelegate::startNetworkMonitor();
  // The callback is empty, so nothing here waits for the refresh or reacts to its end.
  if (UserViewModel::shared()) UserViewModel::refreshSiteSettingsInBackground([] {});
}

platform::ui::AnyView YumboraApp::body() const {
  // The closure below captures this local by value, so it does not depend on the app object.
  auto tasks = appDelegate_->launchTasks();
  return platform::ui::AnyView(CoordinatorView{})
      .environmentObject(exploreManager_)
      .environmentObject(viewModel_)
      .environment([tasks](platform::ui::EnvironmentValues& values) {
        values.custom[kLaunchTasksKey] = tasks;
        // Screens open addresses (the settings page, a phone number) through the application, as the platform's
        // own open action does.
        values.openURL = platform::ui::OpenURLAction{
            [](const std::string& url) { platform::ui::uikit::Application::shared().openURL(url); }};
      });
}

platform::ui::AnyView YumboraApp::windowOverlay() const { return pushBannerLayer(pushBanners_); }

}  // namespace yumbora
