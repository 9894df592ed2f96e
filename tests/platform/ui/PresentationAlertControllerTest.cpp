/*
 * Presents alert controllers over other controllers in a test window and checks what is drawn,
 * which action runs and what stays presented. The fixture shows a storyboard screen and presents a
 * form sheet on it, so a test starts with the sheet on top and one entry in the window's stack.
 * Alerts then go on the top-most controller, and the actions made by the alert helper record their
 * titles in pressed. Presenting or dismissing from code is followed by a settle before anything is
 * looked up, while a tap through the host is checked straight away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/views/Text.h"
#include "tests/support/ScreenBridge.h"

namespace platform::ui {
namespace presentation_alert_controller_test {

using uikit::AlertAction;
using uikit::AlertActionStyle;
using uikit::AlertController;
using uikit::AlertControllerStyle;
using uikit::ViewController;

// A storyboard screen shown in the window, with a sheet of its own presented over it.
using yumbora::testing::ScreenBridge;

struct PresentedAlerts : ::testing::Test {
  void SetUp() override {
    // Showing the root makes the bridge build its controller and hand it back through &screen,
    // which is null until then.
    host.show(controllers.root(AnyView(ScreenBridge(&screen))));
    ASSERT_NE(screen, nullptr);
    sheet->setModalPresentationStyle(uikit::ModalPresentationStyle::FormSheet);
    screen->present(sheet, false);
    host.settle();
  }
  // Runs what is still queued on the main loop while the fixture's members are alive, so no
  // leftover work reaches them after they are destroyed or spills into the next test.
  void TearDown() override { platform::foundation::RunLoop::main().runUntilIdle(); }

  // Builds an alert without presenting it. The handlers capture the fixture, so the alert must not
  // run an action after the test ends. An empty list gives an alert whose buttons the test adds
  // itself.
  std::shared_ptr<AlertController> alert(std::vector<std::pair<std::string, AlertActionStyle>> actions,
                                         AlertControllerStyle style = AlertControllerStyle::Alert) {
    auto made = std::make_shared<AlertController>("Yumobra", "Are you sure you want to remove this voucher?", style);
    for (const auto& [title, actionStyle] : actions)
      made->addAction({title, actionStyle, [this](const AlertAction& a) { pressed.push_back(a.title); }});
    return made;
  }
  // What the top-most controller shows: alerts go over it.
  void presentOnTop(std::shared_ptr<ViewController> controller) {
    // Asked for at the moment of the call, so a second alert in the same test goes on whatever is
    // on top by then.
    ViewController* top = uikit::Application::topViewController();
    ASSERT_NE(top, nullptr);
    top->present(std::move(controller), true);
    host.settle();
  }
  // Counts the sheet as well: 1 means only the sheet, 2 means an alert over it, 0 that the sheet
  // has gone too.
  std::size_t stackSize() const { return controllers.presentationHost()->presentations()->entries().size(); }

  // Members are destroyed in reverse order, so the host, declared later, goes before the window
  // whose root it shows.
  ControllerWindow controllers;
  TestHost host;
  std::shared_ptr<ViewController> screen;
  std::shared_ptr<ViewController> sheet = std::make_shared<ViewController>();
  std::vector<std::string> pressed;
};

TEST_F(PresentedAlerts, AnAlertOnTheTopMostControllerIsDrawnAsACardAndATapRunsOnlyThatActionAndCloses) {
  ASSERT_EQ(uikit::Application::topViewController(), sheet.get());
  presentOnTop(alert({{"No", AlertActionStyle::Default}, {"Yes", AlertActionStyle::Default}}));
  EXPECT_EQ(sheet->presentedViewController()->className(), "UIAlertController");
  EXPECT_NE(host.findText("Yumobra"), nullptr);
  EXPECT_NE(host.findText("Are you sure you want to remove this voucher?"), nullptr);
  Node* no = host.findText("No");
  Node* yes = host.findText("Yes");
  ASSERT_NE(no, nullptr);
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(host.findIdentifier("alert.Yes"), host.findIdentifier("alert.Yes"));
  EXPECT_NE(host.findIdentifier("alert.Yes"), nullptr);
  // Side by side in the order they were added, on a card in the middle of the window.
  EXPECT_LT(no->frame().minX(), yes->frame().minX());
  EXPECT_EQ(no->frame().minY(), yes->frame().minY());
  // The bounds 300 and 544 lie 122 points either side of 422, the middle of the 844-point window.
  EXPECT_GT(yes->frame().minY(), 300);
  EXPECT_LT(yes->frame().maxY(), 544);

  EXPECT_TRUE(host.tapText("Yes"));
  EXPECT_EQ(pressed, std::vector<std::string>{"Yes"});
  EXPECT_EQ(host.findText("Yumobra"), nullptr);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);
  EXPECT_EQ(uikit::Application::topViewController(), sheet.get());
  EXPECT_EQ(stackSize(), 1u) << "only the sheet is left";
}

TEST_F(PresentedAlerts, ActionStylesGiveTheCardsRolesAndAnActionSheetRisesFromTheBottom) {
  presentOnTop(alert({{"Remove", AlertActionStyle::Destructive}, {"Keep", AlertActionStyle::Cancel}}));
  // A cancel button goes first beside one other.
  EXPECT_LT(host.findText("Keep")->frame().minX(), host.findText("Remove")->frame().minX());
  EXPECT_TRUE(host.tapText("Keep"));
  EXPECT_EQ(pressed, std::vector<std::string>{"Keep"});

  presentOnTop(alert({{"Share", AlertActionStyle::Default}, {"Cancel", AlertActionStyle::Cancel}},
                     AlertControllerStyle::ActionSheet));
  EXPECT_GT(host.findText("Cancel")->frame().minY(), host.findText("Share")->frame().minY());
  // Measures the label, not its button, so up to 60 points are allowed between the text's lower
  // edge and the safe area.
  EXPECT_GT(host.findText("Cancel")->frame().maxY(), 844 - kSafeAreaBottom - 60);
  EXPECT_TRUE(host.tapText("Share"));
  // The list is not cleared between the two alerts, so the first choice is still in it.
  EXPECT_EQ(pressed, (std::vector<std::string>{"Keep", "Share"}));
  EXPECT_EQ(stackSize(), 1u);
}

TEST_F(PresentedAlerts, WhatAnActionPresentsStaysOnScreen) {
  // An action that presents another alert on the top-most controller, which the first has left by then.
  auto presenting = [](std::shared_ptr<AlertController> from, std::string title,
                       std::shared_ptr<AlertController> next) {
    // The handler holds next by value and so keeps it alive until the action runs. It looks up the
    // top controller only then, when the closing alert is already off the stack and the sheet is
    // on top again.
    from->addAction({std::move(title), AlertActionStyle::Default,
                     [next](const AlertAction&) { uikit::Application::topViewController()->present(next, true); }});
    return from;
  };
  // Built from the last alert back to the first, because each one captures the alert it will
  // present.
  auto last = alert({{"Done", AlertActionStyle::Default}});
  auto second = presenting(alert({}), "Again", last);
  presentOnTop(presenting(alert({{"No", AlertActionStyle::Cancel}}), "Next", second));

  EXPECT_TRUE(host.tapText("Next"));
  EXPECT_EQ(sheet->presentedViewController(), second.get());
  EXPECT_NE(host.findText("Again"), nullptr);
  // The sheet and the second alert; the first alert has left the stack, so the chain does not grow
  // with each step.
  EXPECT_EQ(stackSize(), 2u);
  // Chosen in code, an action closes its card as a tap does.
  EXPECT_TRUE(second->chooseAction("Again"));
  // Choosing in code does not go through a host tap, so the test has to bring the window up to
  // date itself.
  host.settle();
  EXPECT_EQ(sheet->presentedViewController(), last.get());
  EXPECT_EQ(host.findText("Again"), nullptr);
  EXPECT_NE(host.findText("Done"), nullptr);
  EXPECT_EQ(stackSize(), 2u);
  // "Next" and "Again" do not write to pressed; only "No" and "Done" would, and neither was
  // chosen.
  EXPECT_TRUE(pressed.empty());
}

TEST_F(PresentedAlerts, ClosingThePresenterTakesTheAlertWithoutRunningAnAction) {
  presentOnTop(alert({{"No", AlertActionStyle::Default}, {"Yes", AlertActionStyle::Default}}));
  // The screen presented the sheet and the sheet the alert, so dismissing on the screen takes down
  // both and leaves the stack empty.
  screen->dismiss(false);
  host.settle();
  EXPECT_EQ(host.findText("Yumobra"), nullptr);
  EXPECT_EQ(stackSize(), 0u);
  EXPECT_TRUE(pressed.empty());
}

}  // namespace presentation_alert_controller_test
}  // namespace platform::ui
