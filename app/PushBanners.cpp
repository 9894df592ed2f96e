/*
 * Shows an arriving notification as a banner above the app, with its badge and sound. The center
 * calls present, which stores the notification in shown; PushBannerLayer draws whatever shown
 * holds, and a tap or the end of the timer clears it. Timers are posted under this object's
 * address, so hide, a newer banner and the destructor can each cancel the pending one.
 */
#include "app/PushBanners.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/NotificationBanner.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/state/StateObject.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

using namespace platform::ui;
namespace notifications = platform::notifications;
using platform::foundation::RunLoop;

namespace {

// Every sound a push names plays the device's one chime, as a sound the app does not hold does on a phone; so
// no name from a push ever reaches a path.
constexpr const char* kChimeFile = "sounds/notification.wav";
constexpr std::size_t kMostChimeBytes = 1024 * 1024;

// A missing file and one over the limit both give an empty result. A file of exactly 1048576 bytes
// is still accepted.
std::vector<std::uint8_t> chimeBytes() {
  std::ifstream file(ResourceCatalog::defaultFolder() + "/" + kChimeFile, std::ios::binary);
  if (!file) return {};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() > kMostChimeBytes) return {};
  return bytes;
}

struct PushBannerLayer : View<PushBannerLayer> {
  explicit PushBannerLayer(std::shared_ptr<PushBanners> model) : banners(std::move(model)) {}
  ObservedObject<PushBanners> banners;

  AnyView body() const {
    const auto& shown = banners->shown.get();
    if (!shown) return EmptyView();
    // The tap action captures the model and not this view value, so it does not depend on how long
    // the view lives.
    auto model = banners.object();
    AnyView banner = Button(notificationBannerCard(shown->request.content), [model] {
                       model->openShown();
                     }).accessibilityIdentifier("push.banner");
    return AnyView(banner).frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});
  }
};

}  // namespace

PushBanners::PushBanners(std::shared_ptr<platform::media::AudioOutput> output) : output_(std::move(output)) {}

// The center is held by plain pointer and used here, so it has to outlive this object once listen
// has been called.
PushBanners::~PushBanners() {
  RunLoop::main().cancelDelayed(this);
  if (center_) center_->setPresentationObserver({});
}

// Needs an object already owned by a shared_ptr: otherwise the weak pointer is empty and each
// notification is dropped. Holding it weakly keeps the observer from prolonging this object's
// life.
void PushBanners::listen(notifications::UserNotificationCenter& center) {
  center_ = &center;
  std::weak_ptr<PushBanners> weak = weak_from_this();
  center.setPresentationObserver([weak](const notifications::Notification& notification, unsigned options) {
    if (auto banners = weak.lock()) banners->present(notification, options);
  });
}

void PushBanners::present(const notifications::Notification& notification, unsigned options) {
  const auto& content = notification.request.content;
  // The badge is clamped before it is narrowed to int: -1 becomes 0 and 3000000000 becomes
  // 2147483647.
  if ((options & notifications::PresentationBadge) && content.badge)
    uikit::Application::shared().setApplicationIconBadgeNumber(
        int(std::clamp<std::int64_t>(*content.badge, 0, INT_MAX)));
  if ((options & notifications::PresentationSound) && !content.sound.empty()) playSound();
  // Turning banners off stops only the drawing; badge and sound have already been handled above.
  if (!bannersShown_ || !(options & (notifications::PresentationBanner | notifications::PresentationAlert))) return;
  shown = notification;
  // Drops the previous banner's timer, which would otherwise hide this one early.
  RunLoop::main().cancelDelayed(this);
  std::weak_ptr<PushBanners> weak = weak_from_this();
  // The banner's time runs while it shows, as an animated picture's frames do: an app showing one has settled.
  RunLoop::main().postBeat(
      std::chrono::duration_cast<platform::foundation::Duration>(shownFor_),
      [weak] {
        if (auto banners = weak.lock()) banners->hide();
      },
      this);
}

// A new duration counts from the next banner; one already on screen keeps its running timer.
void PushBanners::setBannersShown(bool shown, std::chrono::milliseconds shownFor) {
  bannersShown_ = shown;
  shownFor_ = shownFor;
  if (!shown) hide();
}

void PushBanners::openShown() {
  // Copied before hide clears it. A second tap then finds nothing and returns.
  auto notification = shown.get();
  hide();
  if (!notification) return;
  auto& center = center_ ? *center_ : notifications::UserNotificationCenter::current();
  // A notification no longer in the list (the list was cleared) is opened from what it carried.
  if (!center.open(notification->request.identifier))
    center.openRemoteNotification(notification->request.content.userInfo);
}

void PushBanners::hide() {
  RunLoop::main().cancelDelayed(this);
  if (shown.get()) shown = std::nullopt;
}

void PushBanners::playSound() {
  // The player is made on first use and kept. A failure is remembered too, so the file is not read
  // again and the message is logged once.
  if (!chime_ && !chimeUnreadable_) {
    std::string error;
    chime_ = platform::media::AudioPlayer::fromData(chimeBytes(), &error, output_);
    if (!chime_) {
      chimeUnreadable_ = true;
      platform::foundation::logLine("The notification sound cannot be played: " + error);
    }
  }
  if (!chime_) return;
  // Rewinds first, so a push arriving during the chime starts it from the beginning.
  chime_->stop();
  chime_->setCurrentTime(0);
  chime_->play();
}

AnyView pushBannerLayer(std::shared_ptr<PushBanners> banners) { return AnyView(PushBannerLayer(std::move(banners))); }

}  // namespace yumbora
