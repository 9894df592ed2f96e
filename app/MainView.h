#pragma once

#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "app/ExploreEnvermentObject.h"
#include "app/LaunchTasks.h"
#include "app/NotchSlide.h"
#include "cart/CartManager.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The four-tab shell (home, search, basket, account) under the curved tab bar. The basket tab pushes the
// basket page instead of showing a screen; the account tab while signed out covers the shell with sign-in.
// Needs a Coordinator and an ExploreEnvermentObject in its environment.
struct MainView : platform::ui::View<MainView> {
  std::vector<std::string> tabs{"ic_addresshome1", "ic_tabsearch", "ic_tabbasket", "ic_tabuser"};
  platform::ui::State<std::string> selectedTab{"ic_addresshome1"};
  platform::ui::State<double> xAxis{0};
  // Where the notch is drawn: it slides to `xAxis` after a tap and jumps there otherwise.
  platform::ui::State<double> shownXAxis{0};
  platform::ui::State<std::shared_ptr<NotchSlide>> notchSlide{std::make_shared<NotchSlide>()};
  platform::ui::EnvironmentObject<ExploreEnvermentObject> cartManager;
  platform::ui::State<bool> isLogingView{false};
  platform::ui::State<bool> isUpdateTotalCount{true};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  // How many pages the path held when the shell came on screen: more means a page covers the shell.
  platform::ui::State<long> pagesBelow{-1};
  // The basket engine, whose item count the badge shows. The engine outlives every shell, so the handle does
  // not own it.
  platform::ui::ObservedObject<CartManager> basketEngine{
      std::shared_ptr<CartManager>(std::shared_ptr<void>(), &CartManager::shared())};
  platform::ui::Environment<LaunchTasks> launchTasks{kLaunchTasksKey, LaunchTasks{}};

  platform::ui::AnyView body() const;

  // The action of each tab button: selects the tab, moves the notch to the cell's left edge on the screen and,
  // for the account tab while signed out, presents sign-in.
  void tabTapped(const std::string& tab, platform::ui::Rect cellFrame) const;
  // What the sign-in screen presented over the shell reports as it closes: skipping returns to home.
  void signInFinished(bool skipped) const;
  // Puts the notch at `x` at once.
  void placeNotch(double x) const;

private:
  platform::ui::AnyView tabContent() const;
};

// The basket slot of the tab view; the basket itself is a pushed page.
platform::ui::AnyView BalnkView();

}  // namespace yumbora
