/*
 * Presents a declarative view wrapped in a hosting controller from an imperative controller, then
 * works it by taps and typing in the window. The fixture shows a root view that hands back the
 * presenting controller, gives the sheet's controller its environment and form sheet style, and
 * shares a journal and a model with it. The tests present, let the host settle, and read the
 * results from the window's nodes, the journal and the presentation stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "platform/ui/views/TextField.h"
#include "tests/support/ScreenBridge.h"

namespace platform::ui {
namespace presentation_hosting_sheet_test {

using uikit::HostingController;
using uikit::ModalPresentationStyle;
using uikit::ViewController;

struct Slots : ObservableObject {
  std::string chosen = "none";
};

// A declarative sheet with state of its own that closes itself.
struct TimeSlotSheet : View<TimeSlotSheet> {
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  EnvironmentObject<Slots> slots;
  State<int> later{0};
  State<std::string> note{""};
  AnyView body() const {
    // The button closures take copies of the action, the model and the binding, so they hold no
    // pointer back to this view value.
    DismissAction close = *dismiss;
    std::shared_ptr<Slots> model = slots.object();
    Binding<int> count = later.binding();
    return VStack({Text("Select time"), Text("Later by " + std::to_string(*later)),
                   Button("Later", [count] { count.set(count.get() + 15); }),
                   platform::ui::TextField("Note for the rider", note.binding()), Button("Done", [close, model] {
                     // The choice is written before closing, and a null model leaves just the
                     // close.
                     if (model) model->chosen = "18:30";
                     close();
                   })});
  }
};

// Records its appearance calls.
struct SlotsController : HostingController {
  // The base is built with its view first and the journal pointer is set after that. The pointer
  // is not owned, so the vector must outlive the appearance calls.
  explicit SlotsController(std::vector<std::string>* j) : HostingController(AnyView(TimeSlotSheet{})), journal(j) {}
  std::vector<std::string>* journal;
  void viewWillAppear(bool) override { journal->push_back("willAppear"); }
  void viewDidAppear(bool) override { journal->push_back("didAppear"); }
  void viewWillDisappear(bool) override { journal->push_back("willDisappear"); }
  void viewDidDisappear(bool) override { journal->push_back("didDisappear"); }
};

using yumbora::testing::ScreenBridge;

struct PresentedHosting : ::testing::Test {
  void SetUp() override {
    // The bridge gets the address of `screen`. The tests present from that controller, so it has
    // to be filled by the time show() returns.
    host.show(controllers.root(AnyView(ScreenBridge(&screen))));
    ASSERT_NE(screen, nullptr);
    EnvironmentValues around;
    // Keyed by the type that EnvironmentObject<Slots> names, so the sheet's Done button writes to
    // the same object the tests read.
    around.objects[typeid(Slots)] = slots;
    sheet->inheritEnvironment(around);
    sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
  }
  // Runs what is still queued on the main loop while the fixture's members are alive and before
  // the next test starts.
  void TearDown() override { platform::foundation::RunLoop::main().runUntilIdle(); }

  ControllerWindow controllers;
  TestHost host;
  std::shared_ptr<ViewController> screen;
  std::shared_ptr<Slots> slots = std::make_shared<Slots>();
  // Declared ahead of `sheet`, whose initializer takes its address.
  std::vector<std::string> journal;
  std::shared_ptr<SlotsController> sheet = std::make_shared<SlotsController>(&journal);
};

TEST_F(PresentedHosting, AHostedFormSheetIsShownInTheWindowWorksAndDismissesItselfFromInside) {
  screen->present(sheet, true);
  host.settle();
  EXPECT_EQ(journal, (std::vector<std::string>{"willAppear", "didAppear"}));
  EXPECT_TRUE(screen->isVisible()) << "a form sheet leaves its presenter on screen";
  EXPECT_EQ(uikit::Application::topViewController(), sheet.get());

  // Its content is in the window's tree, laid out as a large sheet below the top gap.
  Node* title = host.findText("Select time");
  ASSERT_NE(title, nullptr) << host.dump();
  EXPECT_GE(title->frame().minY(), kSafeAreaTop + 10);
  Node* presentation = host.findType("Presentation");
  ASSERT_NE(presentation, nullptr);
  // The height is what remains of 844 below the top gap, so the bottom edge falls at 844 whatever
  // the safe area is.
  EXPECT_EQ(presentation->frame(), (Rect{{0, kSafeAreaTop + 10}, {390, 844 - kSafeAreaTop - 10}}));

  // Its buttons, state and fields work through the window's touches and typing.
  ASSERT_TRUE(host.tapText("Later"));
  ASSERT_TRUE(host.tapText("Later"));
  // Two taps of 15 take the count from 0 to 30, so the second tap must have read the value left by
  // the first.
  EXPECT_NE(host.findText("Later by 30"), nullptr);
  ASSERT_TRUE(host.tapText("Note for the rider"));
  ASSERT_TRUE(host.type("Ring twice"));
  EXPECT_NE(host.findText("Ring twice"), nullptr);

  ASSERT_TRUE(host.tapText("Done"));
  EXPECT_EQ(slots->chosen, "18:30");
  // Closing from inside has to clear the presenter's side as well, or `screen` would still count
  // as presenting.
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(host.findText("Select time"), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
  EXPECT_EQ(uikit::Application::topViewController(), &controllers.rootViewController());
  EXPECT_TRUE(controllers.presentationHost()->presentations()->entries().empty());
}

TEST_F(PresentedHosting, PresentedAgainTheSameControllerKeepsWhatItsViewHeld) {
  screen->present(sheet, true);
  host.settle();
  ASSERT_TRUE(host.tapText("Later"));
  ASSERT_TRUE(host.tapText("Done"));
  screen->present(sheet, true);
  host.settle();
  // The count lives as long as the controller, not as long as one showing: the 15 from the first
  // showing is still there, and one more tap makes it 30.
  EXPECT_NE(host.findText("Later by 15"), nullptr) << host.dump();
  ASSERT_TRUE(host.tapText("Later"));
  EXPECT_NE(host.findText("Later by 30"), nullptr);
  ASSERT_TRUE(host.tapText("Done"));
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

}  // namespace presentation_hosting_sheet_test
}  // namespace platform::ui
