/*
 * Runs the tab shell: a tap selects a tab and slides the notch, and the change of tab either shows
 * a page or, for the basket, pushes one on the coordinator's path. The tab view works with indices
 * and the rest with tab names, so tabContent translates between them. The length of the path tells
 * whether a page covers the shell, and the back swipe is switched on and off by it.
 */
#include "app/MainView.h"

#include "app/AppGlobals.h"
#include "app/CurvedTabBar.h"
#include "app/Routes.h"
#include "app/ScreenDirectory.h"
#include "app/SignInDelegate.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/presentation/Presenting.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace yumbora {

using namespace platform::ui;

AnyView BalnkView() { return Text("Tab"); }

namespace {
template <class Tab>
AnyView tabScreen() {
  // The route's type picks the screen; the route itself carries no data.
  return ScreenDirectory::shared().make(Tab{});
}
}  // namespace

void MainView::placeNotch(double x) const {
  // A slide still under way would overwrite the new position on its next frame, so it is stopped
  // first.
  notchSlide.get()->stop();
  xAxis.set(x);
  shownXAxis.set(x);
}

void MainView::tabTapped(const std::string& tab, Rect cellFrame) const {
  withAnimation([&] {
    selectedTab.set(tab);
    xAxis.set(cellFrame.minX());
    // The slide goes on after this call returns, so its callback captures a copy of the state
    // handle. It starts from where the notch is drawn, so a tap during a slide causes no jump.
    auto shown = shownXAxis;
    notchSlide.get()->run(shownXAxis.get(), cellFrame.minX(), [shown](double x) { shown.set(x); });
    if (tab == TabId::account && !platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
      isLogingView.set(true);
  });
}

void MainView::signInFinished(bool skipped) const {
  // After a completed sign-in the account tab, already selected by the tap, simply stays.
  if (!skipped) return;
  placeNotch(kFirstNotchPosition);
  selectedTab.set(TabId::home);
}

AnyView MainView::tabContent() const {
  auto selected = selectedTab;
  auto order = tabs;
  // Translates the selected name into its place in the tab list and back: "ic_tabbasket" reads as
  // 2, and writing 3 selects "ic_tabuser". An unknown name reads as 0, the home tab, and an index
  // outside the list is ignored.
  Binding<int> selection(
      [selected, order] {
        for (std::size_t i = 0; i < order.size(); ++i)
          if (order[i] == selected.get()) return int(i);
        return 0;
      },
      [selected, order](int index) {
        if (index >= 0 && std::size_t(index) < order.size()) selected.set(order[std::size_t(index)]);
      });
  std::vector<Tab> pages{
      Tab{.title = "", .tag = 0, .content = tabScreen<route::HomeTab>().ignoresSafeArea(Bottom)},
      Tab{.title = "", .tag = 1, .content = tabScreen<route::ExploreTab>().ignoresSafeArea(Bottom)},
      Tab{.title = "", .tag = 2, .content = BalnkView()},
      Tab{.title = "", .tag = 3, .content = tabScreen<route::AccountTab>()},
  };
  auto below = pagesBelow;
  auto navigation = coordinator.object();
  return TabView(selection, std::move(pages), TabViewOptions{.barHidden = true})
      .onAppear([below, navigation] {
        // Only the first appearance records the count; -1 marks it as not yet taken. Recording
        // again while a page covers the shell would spoil the comparison below.
        if (below.get() < 0) below.set(long(navigation->path.get().size()));
        isBackSwipeEnabled = false;
      })
      .onDisappear([] { isBackSwipeEnabled = true; })
      // The stack keeps a covered page in its tree, so a page pushed over the shell is read from the path.
      .onChange<std::size_t>(navigation->path.get().size(), [below, selected](const std::size_t& count) {
        if (below.get() < 0) return;
        // With 1 page recorded, a push to 2 turns the swipe on and the return to 1 turns it off.
        isBackSwipeEnabled = long(count) > below.get();
        // Back on the shell from the basket tab's road (an order placed, tracking left): the home tab, as the
        // basket's own back does.
        if (long(count) <= below.get() && selected.get() == TabId::basket) selected.set(TabId::home);
      });
}

AnyView MainView::body() const {
  const MainView self = *this;
  std::vector<AnyView> layers{tabContent()};
  // On the basket tab the bar is left out altogether, as the pushed page takes the screen.
  if (selectedTab.get() != TabId::basket) {
    CurvedTabBarModel bar;
    bar.tabs = tabs;
    bar.selectedTab = selectedTab.get();
    bar.xAxis = shownXAxis.get();
    bar.basketCount = int(basketEngine->totalCartCount.get());
    bar.isUpdateTotalCount = isUpdateTotalCount.get();
    bar.onTap = [self](const std::string& tab, Rect frame) { self.tabTapped(tab, frame); };
    bar.onFirstCellAppear = [self] { self.placeNotch(kFirstNotchPosition); };
    layers.push_back(CurvedTabBar(bar));
  }
  auto selected = selectedTab;
  auto navigation = coordinator.object();
  auto signIn = isLogingView;
  return ZStack({.alignment = alignment::bottom}, std::move(layers))
      .onChange<std::string>(selectedTab.get(),
                             [selected, navigation](const std::string& tab) {
                               // The page gets a binding to the selected tab, so it can change the
                               // tab of the shell beneath it.
                               if (tab == TabId::basket) navigation->push(Page::basketCheckoutView(selected.binding()));
                             })
      .background(colors::white)
      .environmentObject(cartManager.object())
      .ignoresSafeArea(SafeAreaRegions::Container, Top)
      .task([restore = launchTasks.get().restoreServerBasket](const CancellationToken&) {
        if (restore) restore();
      })
      .fullScreenCover(signIn.binding(),
                       [self] {
                         return ScreenDirectory::shared().make(route::SignIn{std::make_shared<SignInFinishedAction>(
                             [self](bool skipped) { self.signInFinished(skipped); })});
                       })
      .ignoresSafeArea();
}

}  // namespace yumbora
