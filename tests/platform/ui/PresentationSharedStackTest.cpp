/*
 * Checks that declarative presentations and controllers share one ordered stack in a window. The
 * fixture gives the window a presentation host that it keeps hold of, so a test can push
 * declarative entries straight onto the host's stack and present controllers through `screen`.
 * Closing something low in the stack must close what lies above it, whichever side put it there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/presentation/WindowPresentationHost.h"
#include "platform/ui/uikit/ViewController.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui {
namespace presentation_shared_stack_test {

using platform::foundation::RunLoop;
using uikit::ViewController;

struct SharedStack : ::testing::Test {
  void SetUp() override {
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
    // The host is installed before the root controller and before the window is shown, so that
    // what `screen` presents lands on the stack the tests look at.
    window.setPresentationHost(host);
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
  }
  void TearDown() override { RunLoop::main().runUntilIdle(); }

  std::shared_ptr<PresentationEntry> declarativeSheet(const std::string& name) {
    // The kind is left at its default, which the first test expects to be Sheet. The callback uses
    // the fixture's log, so the entry must not be dismissed after the fixture is gone.
    PresentationEntry entry;
    entry.onDismiss = [this, name] { log.push_back(name); };
    return host->presentations()->present(std::move(entry));
  }
  // Lists the stack from the bottom up, so the first element is what was presented first.
  std::vector<PresentationKind> kinds() const {
    std::vector<PresentationKind> out;
    for (const auto& e : host->presentations()->entries()) out.push_back(e->kind);
    return out;
  }

  std::shared_ptr<WindowPresentationHost> host = std::make_shared<WindowPresentationHost>();
  uikit::Window window;
  std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
  std::vector<std::string> log;
};

TEST_F(SharedStack, ClosingADeclarativeSheetTakesTheControllerPresentedAboveIt) {
  auto sheet = declarativeSheet("sheet");
  auto controller = std::make_shared<ViewController>();
  screen->present(controller, false);
  ASSERT_EQ(kinds(), (std::vector{PresentationKind::Sheet, PresentationKind::Controller}));
  EXPECT_TRUE(controller->isVisible());

  // Only the lower entry is named, yet the controller over it must go too and its presenter must
  // be free again.
  host->presentations()->dismiss(sheet.get());
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_FALSE(controller->isVisible());
  EXPECT_TRUE(kinds().empty());
  EXPECT_EQ(log, std::vector<std::string>{"sheet"});
}

TEST_F(SharedStack, DismissingAControllerClosesTheDeclarativePresentationsAboveIt) {
  auto controller = std::make_shared<ViewController>();
  screen->present(controller, false);
  declarativeSheet("over controller");
  // The controller has presented nothing itself; the entry above it was pushed on the host, and it
  // still closes and gets its callback.
  controller->dismiss(false);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_TRUE(kinds().empty());
  EXPECT_EQ(log, std::vector<std::string>{"over controller"});

  // A presenter already presenting refuses a second controller, which then takes no place on the stack.
  screen->present(controller, false);
  // The size of 1 below counts the first controller alone.
  screen->present(std::make_shared<ViewController>(), false);
  EXPECT_EQ(kinds(), std::vector{PresentationKind::Controller});
  EXPECT_EQ(window.presentationHost().stack(*screen).size(), 1u);
}

}  // namespace presentation_shared_stack_test
}  // namespace platform::ui
