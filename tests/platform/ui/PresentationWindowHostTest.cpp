/*
 * Opens a real window host without a display and presents an alert from a view controller that
 * sits inside its view tree. It checks that the controller belongs to the window's own controller
 * stack, that the alert is drawn and can be tapped, and that a tap runs the action and closes the
 * alert.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/host/WindowHost.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Representable.h"
#include "tests/support/ScreenBridge.h"

namespace platform::ui {
namespace presentation_window_host_test {

using yumbora::testing::ScreenBridge;

TEST(PresentationWindowHost, ControllersInTheWindowPresentOnItsStackAndTheWindowIsTheKeyOne) {
  // SDL reads the driver when its video part starts, so this must come before open().
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The bridge fills this in once its view is built, which needs the first step().
  std::shared_ptr<uikit::ViewController> screen;
  WindowHost window;
  ASSERT_TRUE(window.open()) << window.error();
  window.show(AnyView(ScreenBridge(&screen)));
  window.step();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->window(), &window.controllers().window());
  EXPECT_EQ(uikit::Application::topViewController(), &window.controllers().rootViewController());

  std::vector<std::string> pressed;
  auto alert = std::make_shared<uikit::AlertController>("Yumobra", "Sent");
  alert->addAction({"OK", uikit::AlertActionStyle::Default,
                    [&pressed](const uikit::AlertAction& a) { pressed.push_back(a.title); }});
  // The count is taken before presenting, so a higher one afterwards proves that the alert caused
  // a new frame.
  int frames = window.framesPresented();
  screen->present(alert, true);
  window.step();
  EXPECT_GT(window.framesPresented(), frames);
  EXPECT_NE(window.host().findText("Sent"), nullptr);
  EXPECT_TRUE(window.host().tapText("OK"));
  EXPECT_EQ(pressed, std::vector<std::string>{"OK"});
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(window.host().findText("Sent"), nullptr);
}

}  // namespace presentation_window_host_test
}  // namespace platform::ui
