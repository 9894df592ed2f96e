#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/media/audio/AudioOutput.h"
#include "platform/media/audio/AudioPlayer.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// What the device does with a push that arrives while the app is in front, as the app's presentation options
// ask: its banner over the window for a while (a tap on it opens the notification, as a tap on it in the
// notification list does), its sound, and the number it carries on the app icon's badge.
class PushBanners : public platform::ui::ObservableObject, public std::enable_shared_from_this<PushBanners> {
public:
  static constexpr std::chrono::seconds kShownFor{5};

  // `output`: where the sound plays (the machine's device where there is one).
  explicit PushBanners(
      std::shared_ptr<platform::media::AudioOutput> output = platform::media::AudioOutput::makeDefault());
  ~PushBanners() override;

  // Whether banners show, and for how long each; the sound and the badge follow the options whatever this says.
  // A test run starts without banners, so that its taps meet none it did not ask for.
  void setBannersShown(bool shown, std::chrono::milliseconds shownFor = kShownFor);

  // The notification whose banner shows; nothing while none does. A newer one takes the banner's place.
  platform::ui::Published<std::optional<platform::notifications::Notification>> shown{this};

  // Takes the presentation decisions of `center` from now on (a centre tells one listener).
  void listen(platform::notifications::UserNotificationCenter& center);
  // One decision: `notification` with the options the app chose for it.
  void present(const platform::notifications::Notification& notification, unsigned options);
  // The banner was tapped: it goes, and its notification is opened.
  void openShown();
  void hide();

private:
  void playSound();

  platform::notifications::UserNotificationCenter* center_ = nullptr;
  std::shared_ptr<platform::media::AudioOutput> output_;
  std::unique_ptr<platform::media::AudioPlayer> chime_;
  bool bannersShown_ = true;
  std::chrono::milliseconds shownFor_ = kShownFor;
  bool chimeUnreadable_ = false;
};

// The layer that draws the shown banner at the top of the window, for the window's overlay; where it draws
// nothing, touches go to the app below.
platform::ui::AnyView pushBannerLayer(std::shared_ptr<PushBanners> banners);

}  // namespace yumbora
