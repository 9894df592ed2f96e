/*
 * Shows a system alert inside a real node tree and answers it with a tap on the drawn button, not
 * through the controller. The host draws the root of a controller window, so the presented alert
 * becomes text that can be found and tapped. Afterwards both the drawing and the controller must
 * have let go of the alert.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/Representable.h"
#include "tests/support/ScreenBridge.h"
#include "ui/SystemAlert.h"

namespace yumbora {
namespace system_alert_shown_test {

namespace ui = platform::ui;
namespace uikit = platform::ui::uikit;

using yumbora::testing::ScreenBridge;

TEST(SystemAlertShown, TheAlertIsDrawnInTheWindowAndATappedButtonRunsOnlyItsAction) {
  ui::ControllerWindow controllers;
  ui::TestHost host;
  std::shared_ptr<uikit::ViewController> screen;
  host.show(controllers.root(ui::AnyView(ScreenBridge(&screen))));
  std::vector<std::string> pressed;
  auto recording = [&pressed](std::string name) {
    // Records the closure's name with the title of the action it received, so a mix-up of either
    // shows.
    return [&pressed, name](const uikit::AlertAction& action) { pressed.push_back(name + "/" + action.title); };
  };

  showAlert(nullptr, "Yumobra", "Are you sure you want to remove this voucher?", {"No", "Yes"},
            {recording("first"), recording("second")});
  // The alert is presented on a later turn of the main queue; before that there is no text to
  // find.
  host.settle();
  EXPECT_NE(host.findText("Are you sure you want to remove this voucher?"), nullptr);
  ASSERT_NE(host.findText("No"), nullptr);
  EXPECT_TRUE(host.tapText("Yes"));
  EXPECT_EQ(pressed, std::vector<std::string>{"second/Yes"});
  EXPECT_EQ(host.findText("Yumobra"), nullptr);
  EXPECT_EQ(controllers.rootViewController().presentedViewController(), nullptr);
  // Drains the shared main run loop, so nothing queued here runs after these locals are gone.
  platform::foundation::RunLoop::main().runUntilIdle();
}

}  // namespace system_alert_shown_test
}  // namespace yumbora
