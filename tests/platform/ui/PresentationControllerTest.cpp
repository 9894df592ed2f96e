/*
 * Presents UIKit-style controllers in a test window and checks their frames, pixels, touches and
 * the order of their appearance calls. A bridge puts the menu controller, built from a storyboard
 * scene, in the window; its red button makes a detail controller and presents it in the style set
 * beforehand. Both controllers write to one journal owned by the fixture, which tests clear before
 * the step they want to examine. Scenes must be registered before the window is shown, because the
 * bridge instantiates the menu by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/Storyboard.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {
namespace presentation_controller_test {

using uikit::Button;
using uikit::ControlEvent;
using uikit::ControlState;
using uikit::Label;
using uikit::ModalPresentationStyle;
using uikit::Storyboard;
using uikit::ViewController;

using Journal = std::vector<std::string>;

// Records its appearance calls under its name.
struct LoggingController : ViewController {
  // Not owned, and null until someone sets it: events before that are dropped, so it has to be set
  // before the calls a test wants to see.
  Journal* journal = nullptr;
  std::string name;
  void log(const std::string& event) const {
    if (journal) journal->push_back(name + " " + event);
  }
  void viewDidLoad() override { log("didLoad"); }
  void viewWillAppear(bool) override { log("willAppear"); }
  void viewDidAppear(bool) override { log("didAppear"); }
  void viewWillDisappear(bool) override { log("willDisappear"); }
  void viewDidDisappear(bool) override { log("didDisappear"); }
};

// The presented screen: a title, a counting button and a button that closes it from inside.
struct DetailController : LoggingController {
  std::string className() const override { return "DetailViewController"; }
  std::shared_ptr<Label> heading;
  // Counts taps on the add button, so a touch delivered twice or not at all shows up in the
  // number.
  int adds = 0;
};

// The presenting screen: a red button that presents the detail scene in the style it is told.
struct MenuController : LoggingController {
  std::string className() const override { return "MenuViewController"; }
  // Read when openDetail runs, so it has to be set before the button is tapped.
  ModalPresentationStyle detailStyle = ModalPresentationStyle::FullScreen;
  std::shared_ptr<DetailController> detail;
  // Makes a new controller each time and replaces the last one. Journal, name and style are set
  // before present, because presenting loads the view and "detail didLoad" would otherwise be
  // lost.
  void openDetail() {
    detail = Storyboard::named("Presenting")->instantiate<DetailController>("DetailViewController");
    detail->journal = journal;
    detail->name = "detail";
    detail->setModalPresentationStyle(detailStyle);
    present(detail, true);
  }
};

// Each builder fills the root view of a new controller. The handlers capture that controller by
// reference, so they must not run once it is gone.
void registerScenes() {
  Storyboard::registerScene<DetailController>(
      "Presenting", "DetailViewController", [](DetailController& c, uikit::View& root) {
        c.heading = uikit::make<Label>(Rect{{20, 20}, {200, 30}});
        c.heading->setText("Dish details");
        auto add = uikit::make<Button>(Rect{{20, 300}, {150, 44}});
        add->setTitle("Add to basket", ControlState::Normal);
        add->addTarget(
            &c, "addTapped", [&c](uikit::Control&) { ++c.adds; }, ControlEvent::TouchUpInside);
        auto close = uikit::make<Button>(Rect{{200, 300}, {150, 44}});
        close->setTitle("Close", ControlState::Normal);
        close->addTarget(
            &c, "closeTapped", [&c](uikit::Control&) { c.dismiss(true); }, ControlEvent::TouchUpInside);
        // The buttons are held only by local pointers here, so it is the root view that keeps them
        // alive after the builder returns.
        for (auto v : std::vector<std::shared_ptr<uikit::View>>{c.heading, add, close}) root.addSubview(v);
      });
  Storyboard::registerScene<MenuController>(
      "Presenting", "MenuViewController", [](MenuController& c, uikit::View& root) {
        // Spans the full width from y 300 to 400, the area that the pixel and touch checks probe.
        auto open = uikit::make<Button>(Rect{{0, 300}, {390, 100}});
        open->setTitle("Open details", ControlState::Normal);
        open->setBackgroundColor(colors::red);
        open->addTarget(
            &c, "openTapped", [&c](uikit::Control&) { c.openDetail(); }, ControlEvent::TouchUpInside);
        root.addSubview(open);
      });
}

struct MenuBridge : uikit::ViewControllerRepresentable<MenuBridge> {
  MenuBridge(std::shared_ptr<MenuController>* m, Journal* j) : made(m), journal(j) {}
  std::shared_ptr<MenuController>* made;
  Journal* journal;
  // The method is const but writes through the pointer, which is how the fixture gets hold of the
  // controller. The journal is set before returning, so appearance calls made once it is in the
  // window are recorded.
  std::shared_ptr<MenuController> makeUIViewController(Context&) const {
    *made = Storyboard::named("Presenting")->instantiate<MenuController>("MenuViewController");
    (*made)->journal = journal;
    (*made)->name = "menu";
    return *made;
  }
  void updateUIViewController(MenuController&, Context&) const {}
};

struct PresentedControllers : ::testing::Test {
  void SetUp() override {
    // Has to come before show, which instantiates the menu scene.
    registerScenes();
    host.show(controllers.root(AnyView(MenuBridge(&menu, &journal))));
    ASSERT_NE(menu, nullptr);
    // Drops the menu's own loading and appearance calls, so a test's journal starts with what it
    // does itself.
    journal.clear();
  }
  void TearDown() override { platform::foundation::RunLoop::main().runUntilIdle(); }

  // Opens the detail by a real tap, so the menu's button must be uncovered. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void openDetail(ModalPresentationStyle style) {
    menu->detailStyle = style;
    ASSERT_TRUE(host.tapText("Open details"));
    ASSERT_NE(menu->detail, nullptr);
  }
  // Null while nothing is presented; the tests use that to tell that a controller's view has left
  // the window.
  Node* presentedNode() const { return host.findType("ViewRepresentable"); }
  // Draws the whole window afresh on each call, so it shows the state at that moment. Coordinates
  // are cut to whole numbers and used as pixel positions.
  testing::Pixel pixel(Point p) const { return testing::render(host.displayList()).at(int(p.x), int(p.y)); }

  // Declared first and so destroyed last: the controllers hold raw pointers to it.
  Journal journal;
  std::shared_ptr<MenuController> menu;
  ControllerWindow controllers;
  TestHost host;
};

// The limits leave room for small colour differences, yet no pixel can be both red and white:
// white needs green and blue above 250, red needs them under 100.
bool isRed(testing::Pixel p) { return p.r > 200 && p.g < 100 && p.b < 100; }
bool isWhite(testing::Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; }

TEST_F(PresentedControllers, EachModalStyleIsLaidOutDrawnAndTouchedInTheWindow) {
  // The two sheet styles start 10 points below the top safe area and reach the bottom edge, so
  // their height is 844 less this.
  const double sheetTop = kSafeAreaTop + 10;
  struct Case {
    ModalPresentationStyle style;
    Rect frame;
    // Full screen hides the presenter (it disappears); the other styles leave it on screen.
    bool hidesPresenter;
    // Where the detail's view is clear the menu's red button shows through.
    bool clearView;
  };
  const std::vector<Case> cases{
      {ModalPresentationStyle::FullScreen, {{0, 0}, {390, 844}}, true, false},
      {ModalPresentationStyle::OverFullScreen, {{0, 0}, {390, 844}}, false, true},
      {ModalPresentationStyle::PageSheet, {{0, sheetTop}, {390, 844 - sheetTop}}, false, false},
      {ModalPresentationStyle::FormSheet, {{0, sheetTop}, {390, 844 - sheetTop}}, false, false},
  };
  // Each pass ends with the detail closed and the stack empty, which the next pass needs in order
  // to tap the menu's button again.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    journal.clear();
    menu->detailStyle = c.style;
    if (c.clearView) {
      // Loaded ahead so its background can be cleared before it shows.
      ASSERT_TRUE(host.tapText("Open details"));
      // With no background of its own the detail lets the menu show through. The colour is changed
      // directly on the view, so the test asks for a layout and settles before it reads pixels.
      menu->detail->view().setBackgroundColor(std::nullopt);
      host.tree().setNeedsLayout();
      host.settle();
    } else {
      openDetail(c.style);
    }
    // A second reference, kept for comparison: had a later tap reached the menu's button,
    // menu->detail would be a different controller. It also keeps this one alive after it closes.
    auto detail = menu->detail;
    // The view loads as the presentation begins, before the presenter hears of it.
    Journal shown = c.hidesPresenter ? Journal{"detail didLoad", "menu willDisappear", "detail willAppear",
                                               "detail didAppear", "menu didDisappear"}
                                     : Journal{"detail didLoad", "detail willAppear", "detail didAppear"};
    EXPECT_EQ(journal, shown);
    ASSERT_NE(presentedNode(), nullptr) << host.dump();
    EXPECT_EQ(presentedNode()->frame(), c.frame);
    EXPECT_EQ(detail->view().frame(), c.frame);
    EXPECT_EQ(uikit::Application::topViewController(), detail.get());

    // The menu's button is under the presented view: what shows there is the detail's (or, where the detail
    // is clear, the menu through it); a tap there goes to the detail.
    Point underneath{195, 350};
    // The point is inside the red button's area but misses the detail's own: x 195 falls between
    // the add button, which ends at 170, and the close button, which starts at 200, however far
    // down the sheet begins.
    EXPECT_EQ(isRed(pixel(underneath)), c.clearView);
    EXPECT_EQ(isWhite(pixel(underneath)), !c.clearView);
    // 100 points down the detail is plain background, below the heading, which ends at 50, and
    // above the buttons at 300. The clear view is let through, as it has no white to find.
    EXPECT_TRUE(isWhite(pixel({100, c.frame.minY() + 100})) || c.clearView);
    // False means nothing handled the tap: even a clear detail keeps it from the menu behind.
    EXPECT_FALSE(host.tap(underneath));
    EXPECT_EQ(menu->detail, detail) << "the menu's button was not reached";

    ASSERT_TRUE(host.tapText("Add to basket"));
    ASSERT_TRUE(host.tapText("Add to basket"));
    EXPECT_EQ(detail->adds, 2);
    EXPECT_EQ(journal, shown) << "appearance calls are made once";

    // Closed from inside: its view leaves the window and the menu is on top again.
    journal.clear();
    ASSERT_TRUE(host.tapText("Close"));
    // Only a presenter that was hidden gets appearance calls on the way back, interleaved with the
    // detail's; under the other styles it was on screen throughout and hears nothing.
    Journal closed = c.hidesPresenter
                         ? Journal{"detail willDisappear", "menu willAppear", "detail didDisappear", "menu didAppear"}
                         : Journal{"detail willDisappear", "detail didDisappear"};
    EXPECT_EQ(journal, closed);
    EXPECT_EQ(presentedNode(), nullptr);
    EXPECT_EQ(host.findText("Dish details"), nullptr);
    EXPECT_EQ(menu->presentedViewController(), nullptr);
    EXPECT_TRUE(isRed(pixel(underneath)));
    EXPECT_TRUE(controllers.presentationHost()->presentations()->entries().empty());
  }
}

TEST_F(PresentedControllers, ThePresenterDismissesWhatItPresented) {
  openDetail(ModalPresentationStyle::FormSheet);
  journal.clear();
  // Called on the presenter, which closes what it presented, whereas the close button calls
  // dismiss on the detail itself.
  menu->dismiss(true);
  host.settle();
  EXPECT_EQ(journal, (Journal{"detail willDisappear", "detail didDisappear"}));
  EXPECT_EQ(presentedNode(), nullptr);
  EXPECT_TRUE(controllers.presentationHost()->presentations()->entries().empty());
  // With nothing presented, the top is the window's root controller and not the menu, which is
  // hosted inside it.
  EXPECT_EQ(uikit::Application::topViewController(), &controllers.rootViewController());
}

TEST_F(PresentedControllers, ClosingADeclarativePresentationBelowClosesTheControllerAboveIt) {
  auto presentations = controllers.presentationHost()->presentations();
  PresentationEntry sheet;
  sheet.content = [] { return AnyView(Text("Note sheet")); };
  presentations->present(std::move(sheet));
  host.settle();
  // The sheet covers the menu's button.
  EXPECT_FALSE(host.tapText("Open details"));
  // Called directly because the sheet covers the button. The style is still the default full
  // screen, which is why the menu is in the journal below.
  menu->openDetail();
  host.settle();
  // Declarative sheets and controllers share one stack in the order they were presented, so the
  // front entry is the note sheet, under the detail.
  ASSERT_EQ(presentations->entries().size(), 2u);
  ASSERT_NE(host.findText("Dish details"), nullptr);
  journal.clear();

  // Removing the lower entry takes the one above with it, and the controller still gets its full
  // set of disappearance calls.
  presentations->dismiss(presentations->entries().front().get());
  host.settle();
  EXPECT_EQ(journal, (Journal{"detail willDisappear", "menu willAppear", "detail didDisappear", "menu didAppear"}));
  EXPECT_EQ(host.findText("Dish details"), nullptr);
  EXPECT_EQ(host.findText("Note sheet"), nullptr);
  EXPECT_EQ(menu->presentedViewController(), nullptr);
  // The menu's own reference keeps the detail alive after closing, so it can still be asked.
  EXPECT_FALSE(menu->detail->isVisible());
}

TEST_F(PresentedControllers, ADetailPresentedAgainAfterClosingShowsAgain) {
  openDetail(ModalPresentationStyle::FullScreen);
  ASSERT_TRUE(host.tapText("Close"));
  // Tapping again also shows that the menu's button is back in reach after the full-screen detail
  // has closed.
  openDetail(ModalPresentationStyle::FormSheet);
  ASSERT_NE(presentedNode(), nullptr);
  EXPECT_NE(host.findText("Dish details"), nullptr);
  ASSERT_TRUE(host.tapText("Add to basket"));
  // Opening made a new controller whose count starts at 0, so one tap gives 1.
  EXPECT_EQ(menu->detail->adds, 1);
}

}  // namespace presentation_controller_test
}  // namespace platform::ui
