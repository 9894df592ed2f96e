#pragma once

#include <memory>

#include "app/AppDelegate.h"
#include "app/ExploreEnvermentObject.h"
#include "app/LaunchTasks.h"
#include "app/PushBanners.h"
#include "app/RootPopupViewModel.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// The app structure: the application delegate, the two app-wide environment objects and the window's
// content. Making it refreshes the site settings while a diner is signed in.
class YumboraApp {
public:
  explicit YumboraApp(LaunchTasks tasks = {});

  AppDelegate& appDelegate() { return *appDelegate_; }
  const std::shared_ptr<ExploreEnvermentObject>& exploreManager() const { return exploreManager_; }
  const std::shared_ptr<RootPopupViewModel>& viewModel() const { return viewModel_; }

  // The window's content: the root view with both objects in its environment.
  platform::ui::AnyView body() const;
  // What the window draws over the content and everything presented on it: the banners of pushes that arrive
  // while the app is in front.
  platform::ui::AnyView windowOverlay() const;
  const std::shared_ptr<PushBanners>& pushBanners() const { return pushBanners_; }

private:
  std::unique_ptr<AppDelegate> appDelegate_;
  std::shared_ptr<ExploreEnvermentObject> exploreManager_;
  std::shared_ptr<RootPopupViewModel> viewModel_;
  std::shared_ptr<PushBanners> pushBanners_ = std::make_shared<PushBanners>();
};

}  // namespace yumbora
