/*
 * Checks showAlert at the level of view controllers, without drawing anything. A call only queues
 * the presentation, so each test runs the main loop until idle before it looks for the alert on
 * the expected controller. Buttons are chosen by title, and the recording closures show which
 * action ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Window.h"
#include "ui/SystemAlert.h"

namespace yumbora {
namespace system_alert_test {

using platform::foundation::RunLoop;
namespace uikit = platform::ui::uikit;

// Gives each test a key window with a plain root controller, from which an alert without a
// presenter finds its place.
struct SystemAlert : ::testing::Test {
  void SetUp() override {
    // The main loop runs on virtual time and belongs to the test's thread, so runUntilIdle can
    // play the part of the main queue here.
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
  }
  // The loop is shared by all tests, so whatever is still queued must run while this fixture
  // exists.
  void TearDown() override { RunLoop::main().runUntilIdle(); }

  // Null when nothing is presented or when the presented controller is not an alert. The pointer
  // is not owned; the tests ask again instead of keeping it after a button has closed the alert.
  uikit::AlertController* alertOver(uikit::ViewController& controller) const {
    return dynamic_cast<uikit::AlertController*>(controller.presentedViewController());
  }
  // Captures the fixture, whose pressed list collects entries such as "second/Yes": the closure's
  // name, then the title of the action passed to it.
  AlertActionHandler recording(std::string name) {
    return [this, name](const uikit::AlertAction& action) { pressed.push_back(name + "/" + action.title); };
  }

  uikit::Window window;
  std::shared_ptr<uikit::ViewController> root = std::make_shared<uikit::ViewController>();
  std::vector<std::string> pressed;
};

TEST_F(SystemAlert, ComesOnTheNextMainQueueTurnWithTheButtonsInOrderAndPressingCallsOnlyItsClosure) {
  showAlert(nullptr, "Yumobra", "Are you sure you want to remove this voucher?", {"No", "Yes"},
            {recording("first"), recording("second")});
  EXPECT_EQ(root->presentedViewController(), nullptr) << "presented asynchronously, also on the main thread";
  // This is the turn in which the queued presentation takes place.
  RunLoop::main().runUntilIdle();
  auto* alert = alertOver(*root);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "Yumobra");
  EXPECT_EQ(alert->message(), "Are you sure you want to remove this voucher?");
  EXPECT_EQ(alert->preferredStyle(), uikit::AlertControllerStyle::Alert);
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0].title, "No");
  EXPECT_EQ(alert->actions()[1].title, "Yes");
  EXPECT_EQ(alert->actions()[1].style, uikit::AlertActionStyle::Default);
  EXPECT_TRUE(alert->chooseAction("Yes"));
  // One entry proves that the closure of "No" did not run, and its title that the closure got its
  // own action.
  EXPECT_EQ(pressed, (std::vector<std::string>{"second/Yes"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(SystemAlert, WithoutAPresenterTheTopMostControllerPresents) {
  auto sheet = std::make_shared<uikit::ViewController>();
  // The sheet now covers the root, so the alert is expected on the sheet, at the top of the
  // presentation chain.
  root->present(sheet, false);
  showAlert(nullptr, "Yumobra", std::nullopt, {"OK"}, {recording("ok")});
  RunLoop::main().runUntilIdle();
  auto* alert = alertOver(*sheet);
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->message()) << "no message line";

  // A given presenter is used as it is.
  auto other = std::make_shared<uikit::ViewController>();
  // This window is never made key, so the alert can reach its controller only through the
  // presenter passed in.
  uikit::Window second;
  second.setRootViewController(other);
  showAlert(other, "Yumobra", "Given", {"OK"}, {recording("ok")});
  RunLoop::main().runUntilIdle();
  ASSERT_NE(alertOver(*other), nullptr);
  EXPECT_EQ(alertOver(*other)->message(), "Given");
}

TEST_F(SystemAlert, TitlesWithoutActionsGiveButtonsThatOnlyClose) {
  // Titles and actions are paired by position: "Retry" gets the closure, while "Cancel" and "Help"
  // have none.
  showAlert(nullptr, "Yumobra", "Payment failed", {"Retry", "Cancel", "Help"}, {recording("retry")});
  RunLoop::main().runUntilIdle();
  auto* alert = alertOver(*root);
  ASSERT_NE(alert, nullptr);
  ASSERT_EQ(alert->actions().size(), 3u);
  EXPECT_TRUE(alert->chooseAction("Help"));
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(root->presentedViewController(), nullptr);

  // Actions beyond the titles are not used.
  showAlert(nullptr, "Yumobra", std::nullopt, {"OK"}, {recording("ok"), recording("extra")});
  // The first alert has been closed above, so the root is free to present this one.
  RunLoop::main().runUntilIdle();
  ASSERT_NE(alertOver(*root), nullptr);
  EXPECT_EQ(alertOver(*root)->actions().size(), 1u);
}

TEST_F(SystemAlert, MayBeCalledFromAnotherThread) {
  std::thread caller([this] { showAlert(nullptr, "Yumobra", "Sent", {"OK"}, {recording("ok")}); });
  // After the join the call has certainly returned, so the null check that follows shows that the
  // other thread did not present anything itself.
  caller.join();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  RunLoop::main().runUntilIdle();
  ASSERT_NE(alertOver(*root), nullptr);
  EXPECT_EQ(alertOver(*root)->message(), "Sent");
}

TEST_F(SystemAlert, NoPresenterAndNoKeyWindowShowNothing) {
  // The window keeps its root controller but is no longer key, so the search for a presenter has
  // nowhere to start.
  window.resignKey();
  showAlert(nullptr, "Yumobra", "Nobody sees this", {"OK"}, {recording("ok")});
  // Needed for the check below to mean anything: before this turn nothing would be presented in
  // any case.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace system_alert_test
}  // namespace yumbora
