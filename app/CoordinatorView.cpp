/*
 * Chooses what fills the window and connects app-wide notifications to navigation. The splash
 * starts a timer whose end sets `isActive`; from then on the body picks a gate screen or the
 * navigation stack from the state flags. The stack is wrapped first in observers, which turn
 * notifications into flags, ids or pushed pages, and then in covers, which those flags open.
 * Closures take copies of the state handles and of the coordinator object, so they work on the
 * same state after this view value is gone.
 */
#include "app/CoordinatorView.h"

#include <chrono>

#include "app/AppAutomation.h"
#include "app/AppGlobals.h"
#include "app/AutomationPages.h"
#include "app/GateScreens.h"
#include "app/PushSignInGate.h"
#include "app/PushTapObservers.h"
#include "app/RootPageChoice.h"
#include "app/ScreenDirectory.h"
#include "app/UserViewModel.h"
#include "app/VersionGates.h"
#include "network/NetworkManager.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/Navigation.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Stacks.h"
#include "ui/NotificationPublisher.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::foundation::Notification;

namespace {

AnyView fillingScreen(AnyView screen) {
  return screen.frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity}).ignoresSafeArea();
}

}  // namespace

// The first match wins: with maintenance and a forced update both set, maintenance shows. While
// the splash or a gate shows, the stack is not in the tree, and neither are its observers and
// covers.
AnyView CoordinatorView::body() const {
  if (!isActive.get()) return splash();
  if (viewModel->isAppInMaintenance.get()) return fillingScreen(MaintenanceView{}).id("gate.maintenance");
  if (viewModel->isForceFullyUpdate.get()) return fillingScreen(ForceUpdateView{}).id("gate.forceUpdate");
  if (isAppInOffline.get()) {
    auto offline = isAppInOffline;
    // This screen needs its own reachability observer, because the stack's observer is absent
    // while it shows. Without it, nothing here would clear the flag when the network returns.
    return fillingScreen(NoInternetView{})
        .onReceive(NotificationPublisher(NotificationName::appInOffline),
                   [offline](const Notification&) {
                     const bool value = !NetworkManager::shared().isSatisfied();
                     offline.set(value);
                     platform::foundation::logLine(std::string("isAppInOffline==> ") + (value ? "true" : "false"));
                   })
        .id("gate.offline");
  }
  return navigationStack().id("stack");
}

AnyView CoordinatorView::splash() const {
  // The appear action holds its own copy of the view instead of a pointer to this one.
  const CoordinatorView self = *this;
  return VStack({.spacing = 50}, {Image("ic_logo")
                                      .resizable()
                                      .renderingMode(RenderingMode::Template)
                                      .foregroundColor(colors::white)
                                      .frame(200, 100),
                                  ProgressView().tint(colors::white).foregroundColor(colors::white).scaleEffect(2)})
      .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(theme::mainColor()).ignoresSafeArea())
      .ignoresSafeArea()
      .accessibilityIdentifier("splash")
      .onAppear([self] { self.launchTask(); })
      .id("splash");
}

// Runs when the splash appears. The settings refresh is for signed-in users only, and its empty
// completion means the splash does not wait for it.
void CoordinatorView::launchTask() const {
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    UserViewModel::refreshSiteSettingsInBackground([] {});
  auto active = isActive;
  auto gates = viewModel.object();
  // The delay is a count of seconds in floating point, so it is cast to the run loop's own
  // duration type.
  platform::foundation::RunLoop::main().postDelayed(
      std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(kSplashSeconds)),
      [active, gates] {
        // The splash ends before the two checks start, so its length does not depend on them. They
        // are handed the same model whose gate flags the body reads.
        active.set(true);
        VersionChecks::setupRemoteConfig(gates);
        VersionChecks::checkAppStoreVersion(gates);
      });
}

AnyView CoordinatorView::rootContent() const {
  const bool forced = isForceLogout.get();
  const Page root = chooseRootPage(forced);
  // The case name is the root's identity, so a change of root case counts as a different view
  // rather than an update of the old one.
  AnyView page = coordinator->destinationView(root).id(std::string(pageCaseName(root.kind())));
  // The flag is used once: this build chooses the root with it set, then the task clears it so
  // that later builds choose without it.
  if (forced) {
    auto flag = isForceLogout;
    page = page.task("forceLogout", [flag](const CancellationToken&) { flag.set(false); });
  }
  // Unlike the gates in the body, this prompt does not replace the page: it is a second layer over
  // it, inside the root content.
  std::vector<AnyView> layers{page};
  if (viewModel->isInAppUpdate.get()) layers.push_back(fillingScreen(InAppUpdateView{}).id("gate.inAppUpdate"));
  return ZStack(std::move(layers));
}

AnyView CoordinatorView::navigationStack() const {
  auto model = coordinator.object();
  // The swipe setting is passed as a function, so the global is read when the stack asks and not
  // fixed when the view is built.
  AnyView stack = NavigationStack<Page>(
      model->pathBinding(), rootContent(), [model](const Page& page) { return model->destinationView(page); },
      NavigationOptions{.isBackSwipeEnabled = [] { return isBackSwipeEnabled; }});
  auto offline = isAppInOffline;
  stack = stack.environmentObject(model)
              .onAppear([offline] {
                // An offline start reported its path during the splash, when no observer listened.
                offline.set(!NetworkManager::shared().isSatisfied());
                // Attached as the stack appears, since the observers that answer push taps hang on
                // the stack; the disappear action undoes it.
                HeldPushTaps::shared().attach();
              })
              .onDisappear([] { HeldPushTaps::shared().detach(); });
  return withCovers(withObservers(std::move(stack)));
}

AnyView CoordinatorView::withObservers(AnyView stack) const {
  auto forceLogout = isForceLogout;
  auto offline = isAppInOffline;
  auto id = orderId;
  auto restaurant = resId;
  auto track = isOrderTrack, receipt = isOrderReceipt, restaurantChat = isRestaurantChat, adminChat = isAdminChat;
  // One handler serves the four tap notifications; the request read from the notification says
  // which cover to open. A notification that gives no request is ignored.
  auto onTap = [=](const Notification& notification) {
    auto request = readPushTap(notification);
    if (!request) return;
    // The ids are set before any cover flag, because the covers read them when they build their
    // screens. An id missing from the request leaves the earlier value in place.
    if (request->orderId) id.set(*request->orderId);
    if (request->restaurantId) restaurant.set(*request->restaurantId);
    // A screen already on top is not opened again. With "TrackOrder" on top, a tap asking for that
    // screen updates the ids and stops here.
    if (activeScreenName == request->screenOnTop) return;
    switch (request->cover) {
      case PushTapRequest::Cover::orderTracking:
        track.set(true);
        break;
      case PushTapRequest::Cover::receipt:
        receipt.set(true);
        break;
      case PushTapRequest::Cover::restaurantChat:
        restaurantChat.set(true);
        break;
      case PushTapRequest::Cover::supportChat:
        adminChat.set(true);
        break;
    }
  };
  return stack
      .onReceive(NotificationPublisher(NotificationName::forceLogout),
                 [forceLogout](const Notification&) { forceLogout.set(true); })
      .onReceive(NotificationPublisher(NotificationName::appInOffline),
                 [offline](const Notification&) {
                   // The notification's content is not used: the flag comes from the network
                   // manager's current state, so the same name serves for going offline and for
                   // coming back.
                   const bool value = !NetworkManager::shared().isSatisfied();
                   offline.set(value);
                   platform::foundation::logLine(std::string("isAppInOffline==> ") + (value ? "true" : "false"));
                 })
      .onReceive(NotificationPublisher(NotificationName::trackOrderClicked), onTap)
      .onReceive(NotificationPublisher(NotificationName::orderReceiptClicked), onTap)
      .onReceive(NotificationPublisher(NotificationName::adminChatClicked), onTap)
      .onReceive(NotificationPublisher(NotificationName::restaurantChatClicked), onTap)
      .onReceive(NotificationPublisher(NotificationName::reservationClicked),
                 [navigation = coordinator.object()](const Notification&) {
                   // A reservation opens as a page on the path, not as a cover, so it also closes
                   // an open cover through the path observer.
                   navigation->push(Page::plain(PageCase::reservationrestaurantview));
                 })
      .onReceive(NotificationPublisher(kAutomationOpenPage),
                 [navigation = coordinator.object()](const Notification& n) {
                   // No error pointer is passed, so a value that names no page is silently
                   // ignored.
                   if (auto page = automationPage(n.object)) navigation->push(*page);
                 });
}

AnyView CoordinatorView::withCovers(AnyView stack) const {
  auto id = orderId;
  auto restaurant = resId;
  auto model = coordinator.object();
  auto track = isOrderTrack, receipt = isOrderReceipt, restaurantChat = isRestaurantChat, adminChat = isAdminChat;
  // A cover's screen opens pages as the pages under it do; a page pushed from a cover closes the cover, so the
  // diner sees the page, and Back leads where the cover was opened.
  auto covered = [model](AnyView screen) { return screen.environmentObject(model); };
  // A tapped push's order or chat is the signed-in diner's own: signed out, its cover asks for a sign-in first.
  auto gated = [](std::string title, std::string message, std::function<AnyView()> screen) {
    return AnyView(PushSignInGate(std::move(title), std::move(message), std::move(screen)));
  };
  return stack
      .fullScreenCover(isOrderTrack.binding(),
                       [id, covered, gated] {
                         // The id is read inside the innermost closure, when the screen itself is
                         // made, so it is the one the latest tap stored. For id 42 the second
                         // argument reads "order 42".
                         return covered(gated("Track Order", "Sign in to follow this order.", [id] {
                           return ScreenDirectory::shared().make(Page::orderTrackVview(id.get(), {}, false),
                                                                 "order " + std::to_string(id.get()));
                         }));
                       })
      .fullScreenCover(isOrderReceipt.binding(),
                       [id, covered] {
                         return covered(ScreenDirectory::shared().make(Page::dinereceipt({}, id.get()),
                                                                       "order " + std::to_string(id.get())));
                       })
      .fullScreenCover(isAdminChat.binding(),
                       [covered, gated] {
                         return covered(gated("Contact Yumbora", "Sign in to read your messages from support.", [] {
                           return ScreenDirectory::shared().make(Page::contactyumbora(true));
                         }));
                       })
      .fullScreenCover(
          isRestaurantChat.binding(),
          [id, restaurant, covered, gated] {
            return covered(gated("Chat", "Sign in to read this chat with the restaurant.", [id, restaurant] {
              page::ChatView chat;
              chat.restaurantId = restaurant.get();
              chat.orderId = id.get();
              return ScreenDirectory::shared().make(
                  Page::chatView(chat), "order " + std::to_string(id.get()) + ", restaurant " + restaurant.get());
            }));
          })
      .onChange(model->path.get().size(), std::function<void(const std::size_t&)>(
                                              [track, receipt, restaurantChat, adminChat](const std::size_t&) {
                                                // Runs when the number of pages changes, by a push
                                                // or a removal: going from 2 pages to 3 closes an
                                                // open cover. A new path of the same length does not
                                                // trigger it. Flags already false are not written
                                                // again.
                                                for (auto shown : {track, receipt, restaurantChat, adminChat})
                                                  if (shown.get()) shown.set(false);
                                              }));
}

}  // namespace yumbora
