// The gate screens of the storyboard "Cart": their animations, and the in-app-update prompt's store view.
#include <gtest/gtest.h>

#include "app/GateControllers.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/Storyboard.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace gate_screens_test {

using platform::ui::uikit::Storyboard;
using testing::AppShell;

// Builds both gate controllers straight from the storyboard instead of calling launch(), so it has
// to register the scenes itself before it can instantiate them by identifier.
TEST_F(AppShell, TheOfflineAndMaintenanceAnimationsLoopFromTheirLoadInSquaresSetOnce) {
  registerGateScenes();
  auto storyboard = Storyboard::named("Cart");
  ASSERT_TRUE(storyboard);
  auto offline = storyboard->instantiate<NoInternetVC>("NoInternetVC");
  auto maintenance = storyboard->instantiate<UnderMaintenanceVC>("UnderMaintenanceVC");
  ASSERT_TRUE(offline && maintenance);
  // The frames and playback checked below exist once the view has loaded. No window shows these
  // controllers, so the test asks for the load itself.
  offline->loadViewIfNeeded();
  maintenance->loadViewIfNeeded();
  const double width = platform::ui::uikit::Screen::main().bounds.width();
  EXPECT_EQ(offline->animationview->frame(), (platform::ui::Rect{{0, 0}, {300, 300}}));
  // The maintenance square takes its side from the main screen's width, while the offline one is a
  // fixed 300 by 300.
  EXPECT_EQ(maintenance->animationview->frame(), (platform::ui::Rect{{0, 0}, {width, width}}));
  for (AnimationView* animation : {offline->animationview.get(), maintenance->animationview.get()}) {
    EXPECT_TRUE(animation->isPlaying()) << animation->name();
    EXPECT_TRUE(animation->loopsForever()) << animation->name();
  }
  EXPECT_EQ(offline->animationview->superview(), offline->viewForAnimation.lock().get());
  // Looping: well past the animation's length it is still playing.
  host->advance(std::chrono::seconds(30));
  EXPECT_TRUE(offline->animationview->isPlaying());
  EXPECT_TRUE(maintenance->animationview->isPlaying());
}

// The 700 ms let the first animation run on, so finding frame=0 at the end points to a new start
// and not to the old playback. The path goes satisfied and then unsatisfied, which removes the
// first screen and brings up another.
TEST_F(AppShell, ANewOfflineScreenStartsItsAnimationAfresh) {
  launch();
  reportPath(platform::net::PathStatus::unsatisfied);
  host->advance(std::chrono::milliseconds(700));
  ASSERT_NE(host->dump().find("animation=\"connection_lost\""), std::string::npos);
  reportPath(platform::net::PathStatus::satisfied);
  reportPath(platform::net::PathStatus::unsatisfied);
  EXPECT_NE(host->dump().find("animation=\"connection_lost\" frame=0 playing"), std::string::npos);
}

// The flag isInAppUpdate stays true while the store view opens and closes, twice over, and goes
// false when btnClose is tapped. The second opening shows that btnStoreDone leaves the prompt
// usable.
TEST_F(AppShell, ThePromptsStoreViewComesAndGoesAndThePromptStaysWithBothButtons) {
  launch();
  gates().isInAppUpdate = true;
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("btnUpdate"));
  EXPECT_TRUE(shows("btnStoreDone"));
  EXPECT_TRUE(gates().isInAppUpdate.get());
  ASSERT_TRUE(host->tapIdentifier("btnStoreDone"));
  EXPECT_FALSE(shows("btnStoreDone"));
  ASSERT_TRUE(host->tapIdentifier("btnUpdate"));
  EXPECT_TRUE(shows("btnStoreDone"));
  ASSERT_TRUE(host->tapIdentifier("btnStoreDone"));
  ASSERT_TRUE(host->tapIdentifier("btnClose"));
  EXPECT_FALSE(gates().isInAppUpdate.get());
}

}  // namespace gate_screens_test
}  // namespace yumbora
