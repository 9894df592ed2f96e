// A push that comes while the app is in front, as the window shows it: its banner over everything the window
// presents, for a while, its sound and its badge as the app's options say, and a tap on the banner that opens it.
#include <gtest/gtest.h>

#include "app/PushBanners.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/presentation/Presenting.h"
#include "platform/ui/uikit/Application.h"
#include "tests/platform/notifications/RecordingDelegate.h"

namespace yumbora {
namespace push_banners_test {

using platform::foundation::Json;
using platform::foundation::RunLoop;
using namespace platform::notifications;
using namespace platform::ui;

// Counts what reaches the speaker.
struct CountingOutput : platform::media::AudioOutput {
  // Reset by the tests between pushes, so it holds the sounds of the latest push and not a running
  // total.
  int played = 0;
  void play(const platform::media::PCMSound& sound, std::size_t, float) override {
    // A play call with no samples makes no sound and is not counted.
    if (!sound.samples.empty()) ++played;
  }
  void stop() override {}
};

// Builds a push with its order data beside "aps", not inside it. The badge key is written only
// when a number is given, so a push without one lacks the key altogether instead of carrying null
// or zero. The order_id is text, and the tap test reads it back as "5046".
Json push(const std::string& title, std::optional<int> badge = std::nullopt) {
  Json aps{{"alert", {{"title", title}, {"body", "Your order is on its way."}}}, {"sound", "default"}};
  if (badge) aps["badge"] = *badge;
  return Json{{"aps", aps}, {"data", {{"type", "order"}, {"order_id", "5046"}}}};
}

// Wires the whole path of a push: the center asks the recording delegate for its options,
// PushBanners listens to that center, and the banner is drawn as an overlay of the controller
// window, which the test host shows. The speaker is shared with PushBanners so the tests can read
// its count.
struct PushBannersTest : ::testing::Test {
  UserNotificationCenter center;
  platform::notifications::testing::RecordingDelegate delegate;
  std::shared_ptr<CountingOutput> speaker = std::make_shared<CountingOutput>();
  std::shared_ptr<PushBanners> banners = std::make_shared<PushBanners>(speaker);
  std::unique_ptr<ControllerWindow> controllers = std::make_unique<ControllerWindow>();
  std::unique_ptr<TestHost> host = std::make_unique<TestHost>();
  // True from the start, so every test begins with the sheet already presented.
  State<bool> sheet{true};
  std::shared_ptr<int> sheetTaps = std::make_shared<int>(0);

  void SetUp() override {
    // The run loop is shared by the whole process. It gets this thread and the virtual clock
    // before anything is shown, so the banner's time passes only when a test advances it.
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    center.setDelegate(&delegate);
    banners->listen(center);
    uikit::Application::shared().setApplicationIconBadgeNumber(0);
    controllers->presentationHost()->presentations()->setOverlay(pushBannerLayer(banners));
    // The app under a sheet: the banner shows over what is presented too.
    auto shown = sheet;
    // The button's action outlives this function, so it holds the counter through a shared pointer
    // of its own instead of reaching into the fixture.
    auto taps = sheetTaps;
    host->show(controllers->root(
        AnyView(Text("Home")).frame({.maxWidth = kInfinity, .maxHeight = kInfinity}).sheet(shown.binding(), [taps] {
          return AnyView(VStack({AnyView(Text("A sheet")), Spacer(), AnyView(Button("Under the banner's layer", [taps] {
                                                                       ++*taps;
                                                                     })).accessibilityIdentifier("sheet.button")}));
        })));
    host->settle();
  }
  // The screen goes first, then the window, then the fixture's hold on the banners. Work still
  // queued runs while the virtual clock is in force, and only then does the loop return to the
  // steady clock. The badge belongs to the shared application, so it is cleared for the next test.
  void TearDown() override {
    host.reset();
    controllers.reset();
    banners.reset();
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
    uikit::Application::shared().setApplicationIconBadgeNumber(0);
  }
  bool bannerShows() const { return host->findIdentifier("push.banner") != nullptr; }
};

// Each presentation option must act alone: the alert option shows the banner without sound or
// badge, sound plays without a banner, and the badge is set without either. The push itself
// carries all three, so what is left out is due to the options.
TEST_F(PushBannersTest, APushIsPresentedWithTheOptionsTheAppChose) {
  struct Case {
    const char* name;
    unsigned options;
    bool banner;
    int sounds;
    int badge;
  };
  for (const auto& c :
       {Case{"badge, sound and banner", PresentationBadge | PresentationSound | PresentationBanner, true, 1, 4},
        Case{"nothing", PresentationNone, false, 0, 0}, Case{"the list only", PresentationList, false, 0, 0},
        Case{"an alert", PresentationAlert, true, 0, 0}, Case{"sound alone", PresentationSound, false, 1, 0},
        Case{"badge alone", PresentationBadge, false, 0, 4}}) {
    SCOPED_TRACE(c.name);
    // The rows share one host, speaker and application, so the traces of the row before are
    // cleared first; otherwise its banner or badge could satisfy this one.
    banners->hide();
    speaker->played = 0;
    uikit::Application::shared().setApplicationIconBadgeNumber(0);
    delegate.options = c.options;
    center.receiveRemoteNotification(push("Order update", 4));
    host->settle();
    EXPECT_EQ(bannerShows(), c.banner);
    if (c.banner) {
      EXPECT_TRUE(host->findText("Order update"));
      EXPECT_TRUE(host->findText("Your order is on its way."));
    }
    EXPECT_EQ(speaker->played, c.sounds);
    EXPECT_EQ(uikit::Application::shared().applicationIconBadgeNumber(), c.badge);
  }
  // A push without a badge number leaves the badge; one without a sound plays none.
  delegate.options = PresentationBadge | PresentationSound | PresentationBanner;
  // Starts from 2 and not 0, so a badge that was wrongly cleared would be noticed.
  uikit::Application::shared().setApplicationIconBadgeNumber(2);
  speaker->played = 0;
  auto silent = push("Quiet");
  silent["aps"].erase("sound");
  center.receiveRemoteNotification(silent);
  host->settle();
  EXPECT_EQ(uikit::Application::shared().applicationIconBadgeNumber(), 2);
  EXPECT_EQ(speaker->played, 0);
}

// The second push arrives 2 seconds before the first one's time is up. At kShownFor - 1 s after
// its arrival the first deadline has passed, yet the banner must still show, so the first push's
// timer may not close the second's banner. Two more seconds make kShownFor + 1 s, and it is gone.
TEST_F(PushBannersTest, TheBannerShowsForAWhileAndANewerPushTakesItsPlace) {
  center.receiveRemoteNotification(push("First"));
  host->settle();
  ASSERT_TRUE(bannerShows());
  host->advance(PushBanners::kShownFor - std::chrono::seconds(2));
  center.receiveRemoteNotification(push("Second"));
  host->settle();
  EXPECT_FALSE(host->findText("First"));
  EXPECT_TRUE(host->findText("Second"));
  host->advance(PushBanners::kShownFor - std::chrono::seconds(1));
  EXPECT_TRUE(bannerShows()) << "the newer push has its own time";
  host->advance(std::chrono::seconds(2));
  EXPECT_FALSE(bannerShows());
  EXPECT_TRUE(host->findText("A sheet")) << "the sheet under it stays";
  EXPECT_EQ(center.deliveredNotifications().size(), 2u) << "gone from the screen, kept in the list";
}

TEST_F(PushBannersTest, ATapOnTheBannerOpensItsNotificationAndATapBesideItReachesTheApp) {
  center.receiveRemoteNotification(push("Other"));
  // The identifier of the newer push is kept, because the banner on screen is that one and the tap
  // must answer for it, not for "Other".
  const auto identifier = center.receiveRemoteNotification(push("Order update"));
  host->settle();
  auto* banner = host->findIdentifier("push.banner");
  ASSERT_NE(banner, nullptr);
  // Away from the banner, touches reach what the window presents under its layer.
  ASSERT_TRUE(host->tapIdentifier("sheet.button"));
  EXPECT_EQ(*sheetTaps, 1);
  EXPECT_TRUE(bannerShows());
  EXPECT_TRUE(delegate.responses.empty());

  ASSERT_TRUE(host->tap(banner));
  EXPECT_FALSE(bannerShows());
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0].notification.request.identifier, identifier);
  EXPECT_EQ(delegate.responses[0].notification.request.content.userInfo["data"]["order_id"], "5046");
  // Two were delivered and the newer was opened, so "Other" is the one that remains.
  EXPECT_EQ(center.deliveredNotifications().size(), 1u) << "an opened notification leaves the list";

  // Opened once the list was cleared, it still opens from what it carried.
  center.receiveRemoteNotification(push("Order update"));
  host->settle();
  // Empties the list while the banner is still up, so the tap cannot find its notification there.
  center.removeAllDeliveredNotifications();
  ASSERT_TRUE(host->tapIdentifier("push.banner"));
  ASSERT_EQ(delegate.responses.size(), 2u);
  EXPECT_EQ(delegate.responses[1].notification.request.content.userInfo["data"]["order_id"], "5046");
}

}  // namespace push_banners_test
}  // namespace yumbora
