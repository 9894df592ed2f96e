/*
 * Exercises the UIKit-style controller layer: storyboard scenes, presentation and dismissal,
 * alerts, delayed performs, timers, animations, URL opening, drawing and the pasteboard. The
 * life-cycle checks give recording controllers a shared Journal and then compare the exact order
 * of the lines written to it. The fixture puts the main run loop on a virtual clock, so a test
 * makes delays elapse by calling runFor, and it drains the loop afterwards. The application
 * object, the pasteboard, the storyboard registrations and the scene journal outlive a single
 * test, so tests clear or restore the parts they depend on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Animation.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/LayoutConstraint.h"
#include "platform/ui/uikit/Outlet.h"
#include "platform/ui/uikit/Pasteboard.h"
#include "platform/ui/uikit/PerformRequests.h"
#include "platform/ui/uikit/Storyboard.h"
#include "platform/ui/uikit/TargetTimer.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui::uikit {
namespace uikit_controller_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;

// Records every life-cycle call with the controller's name.
struct Journal {
  std::vector<std::string> lines;
};

struct RecordingController : ViewController {
  // The journal is held by plain pointer, so it must outlive the controller. The tests declare it
  // before the window and the controllers, which makes it the last of them to be destroyed.
  RecordingController(Journal& j, std::string n) : journal(&j), name(std::move(n)) {}
  Journal* journal;
  std::string name;
  void note(const std::string& what) { journal->lines.push_back(name + "." + what); }
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
};

// It is global because the scene's screen has a constructor without parameters and so can't be
// handed a journal. SetUp clears it, which keeps one test's lines out of the next.
Journal sceneJournal;

struct BasketScreen : RecordingController {
  BasketScreen() : RecordingController(sceneJournal, "basket") {}
  std::string className() const override { return "BasketScreen"; }
  Outlet<Label> lblRestaurantName;
  Outlet<Button> btnback;
  Outlet<View> viewFooter;
  std::string titleAtLoad;
  // Stores what the outlet looked like at the moment of loading. Checking the outlet later
  // couldn't tell whether it was connected before or after this call.
  void viewDidLoad() override {
    RecordingController::viewDidLoad();
    titleAtLoad = lblRestaurantName ? "connected" : "missing";
    lblRestaurantName->setText("Checkout");
  }
};

// Each test that needs the scene calls this itself, so the same storyboard name and identifier can
// be registered more than once in one process.
void registerBasketScene() {
  Storyboard::registerScene<BasketScreen>("CartTest", "BasketScreen", [](BasketScreen& screen, View& root) {
    // Leaves a mark when the builder runs, so the journal can show that instantiating a screen
    // doesn't build it and that building comes before viewDidLoad.
    screen.note("build");
    auto title = make<Label>();
    auto back = make<Button>(Rect{{0, 0}, {44, 44}});
    auto footer = make<View>();
    root.addSubview(back);
    root.addSubview(title);
    root.addSubview(footer);
    // With the root 390 wide, these four constraints give the title x 60, y 47, width 390 - 60 -
    // 60 = 270 and height 44, which is the frame the first test expects.
    root.addConstraint(LayoutConstraint::relating(*title, LayoutAttribute::Top, root, LayoutAttribute::Top, 47));
    root.addConstraint(
        LayoutConstraint::relating(*title, LayoutAttribute::Leading, root, LayoutAttribute::Leading, 60));
    root.addConstraint(
        LayoutConstraint::relating(*title, LayoutAttribute::Trailing, root, LayoutAttribute::Trailing, -60));
    root.addConstraint(LayoutConstraint::fixed(*title, LayoutAttribute::Height, 44));
    // The outlets are filled while the scene is being built. BasketScreen::viewDidLoad writes to
    // the label, so this has to be done before it runs.
    screen.lblRestaurantName = title;
    screen.btnback = back;
    screen.viewFooter = footer;
  });
}

struct UIKitControllers : ::testing::Test {
  void SetUp() override {
    // The journal is shared by the process, and an earlier test may have left lines in it.
    sceneJournal.lines.clear();
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
  }
  // Runs whatever is still queued on the shared main loop, so that it doesn't fire in the middle
  // of a later test.
  void TearDown() override { RunLoop::main().runUntilIdle(); }
};

TEST_F(UIKitControllers, AStoryboardSceneConnectsOutletsBeforeViewDidLoadAndCallsTheLifeCycleInOrder) {
  registerBasketScene();
  auto storyboard = Storyboard::named("CartTest");
  ASSERT_TRUE(storyboard);
  auto screen = storyboard->instantiate<BasketScreen>("BasketScreen");
  ASSERT_NE(screen, nullptr);
  // Instantiating leaves the view unloaded and the journal empty. Build and load happen once the
  // window takes the controller and is shown.
  EXPECT_FALSE(screen->isViewLoaded());
  EXPECT_TRUE(sceneJournal.lines.empty());

  Window window;
  window.setRootViewController(screen);
  window.makeKeyAndVisible();
  EXPECT_EQ(screen->titleAtLoad, "connected");
  EXPECT_EQ(screen->lblRestaurantName->frame(), (Rect{{60, 47}, {270, 44}}));
  EXPECT_EQ(screen->lblRestaurantName->text(), "Checkout");
  // Taking the root away is what writes the two disappear lines, so it has to come before the
  // journal is compared. The test's own pointer keeps the screen usable afterwards.
  window.setRootViewController(nullptr);
  EXPECT_EQ(sceneJournal.lines,
            (std::vector<std::string>{"basket.build", "basket.viewDidLoad", "basket.viewWillAppear",
                                      "basket.viewDidAppear", "basket.viewWillDisappear", "basket.viewDidDisappear"}));
  EXPECT_EQ(screen->storyboardIdentifier(), "BasketScreen");
}

// Covers three different misses: a storyboard name nobody registered, an identifier the storyboard
// doesn't have, and an existing scene whose controller isn't of the requested class.
TEST_F(UIKitControllers, UnknownStoryboardsIdentifiersAndClassesGiveNothing) {
  registerBasketScene();
  EXPECT_FALSE(Storyboard::named("NoSuchStoryboard"));
  EXPECT_EQ(Storyboard::named("CartTest")->instantiateViewController("Nope"), nullptr);
  EXPECT_EQ(Storyboard::named("CartTest")->instantiate<AlertController>("BasketScreen"), nullptr);
}

TEST_F(UIKitControllers, SheetsLeaveThePresenterOnScreenFullScreenHidesIt) {
  // A form sheet writes no root lines at all. Full screen interleaves both controllers: on the way
  // in, root's will-disappear comes first and its did-disappear last; on the way out, the sheet's
  // will and did calls each come just before root's matching appear call.
  struct Case {
    ModalPresentationStyle style;
    std::vector<std::string> expected;
  } cases[] = {
      {ModalPresentationStyle::FormSheet,
       {"sheet.viewDidLoad", "sheet.viewWillAppear", "sheet.viewDidAppear", "sheet.viewWillDisappear",
        "sheet.viewDidDisappear"}},
      {ModalPresentationStyle::FullScreen,
       {"sheet.viewDidLoad", "root.viewWillDisappear", "sheet.viewWillAppear", "sheet.viewDidAppear",
        "root.viewDidDisappear", "sheet.viewWillDisappear", "root.viewWillAppear", "sheet.viewDidDisappear",
        "root.viewDidAppear"}},
  };
  for (auto& c : cases) {
    Journal journal;
    Window window;
    auto root = std::make_shared<RecordingController>(journal, "root");
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // Showing the window has already written root's own load and appear lines. They are dropped so
    // that the expected lists start at the presentation.
    journal.lines.clear();
    auto sheet = std::make_shared<RecordingController>(journal, "sheet");
    sheet->setModalPresentationStyle(c.style);
    bool presented = false;
    // The completion is expected to have run when present returns, although the presentation is
    // animated: the test never advances the clock in between.
    root->present(sheet, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(root->presentedViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), root.get());
    EXPECT_EQ(sheet->window(), &window);
    // The presented controller is asked to dismiss itself, and the check after it shows that its
    // presenter lets go of it.
    sheet->dismiss(true);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(journal.lines, c.expected);
  }
}

TEST_F(UIKitControllers, APresenterPresentsOneThingAtATimeAndDismissTakesEverythingAbove) {
  Journal journal;
  Window window;
  auto root = std::make_shared<RecordingController>(journal, "root");
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  auto sheet = std::make_shared<RecordingController>(journal, "sheet");
  auto other = std::make_shared<RecordingController>(journal, "other");
  root->present(sheet, false);
  // The sheet is already up, so this second request is dropped: root keeps the sheet, and the
  // other controller is not queued behind it.
  root->present(other, false);
  EXPECT_EQ(root->presentedViewController(), sheet.get());
  auto cover = std::make_shared<RecordingController>(journal, "cover");
  cover->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  sheet->present(cover, false);
  // The stack runs from the lowest presentation to the highest and leaves out the root it was
  // asked about.
  EXPECT_EQ(window.presentationHost().stack(*root), (std::vector<ViewController*>{sheet.get(), cover.get()}));
  // Dismissing from root removes the whole chain. The cover goes too, although it was the sheet
  // that presented it.
  root->dismiss(false);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_FALSE(cover->isVisible());
}

TEST_F(UIKitControllers, TopViewControllerFollowsPresentationsFromTheKeyWindow) {
  // The answer stays null through three stages: no window, a window without a root, and a window
  // with a root that isn't key yet. Only makeKeyAndVisible makes root the top controller.
  EXPECT_EQ(Application::topViewController(), nullptr);
  Window window;
  EXPECT_EQ(Application::topViewController(), nullptr);
  auto root = std::make_shared<ViewController>();
  window.setRootViewController(root);
  EXPECT_EQ(Application::topViewController(), nullptr);
  window.makeKeyAndVisible();
  EXPECT_EQ(Application::topViewController(), root.get());
  auto sheet = std::make_shared<ViewController>();
  root->present(sheet, true);
  auto alert = std::make_shared<AlertController>("Yumbora", "Closed");
  sheet->present(alert, true);
  EXPECT_EQ(Application::topViewController(), alert.get());
  // A child presents from its outermost container.
  alert->dismiss(false);
  // The alert had to be dismissed first. The sheet was still presenting it, and a controller that
  // is already presenting ignores another request.
  auto child = std::make_shared<ViewController>();
  sheet->addChild(child);
  auto fromChild = std::make_shared<ViewController>();
  child->present(fromChild, false);
  EXPECT_EQ(sheet->presentedViewController(), fromChild.get());
  EXPECT_EQ(Application::topViewController(), fromChild.get());
}

TEST_F(UIKitControllers, AlertActionsKeepTheirOrderAndRolesAndRunAfterTheAlertCloses) {
  Window window;
  auto root = std::make_shared<ViewController>();
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  std::vector<std::string> pressed;
  auto alert = std::make_shared<AlertController>("Yumbora", std::nullopt);
  // Starts as root, not null, so the null check further down fails if the handler never runs.
  ViewController* presentedWhenRun = root.get();
  for (auto [title, style] : {std::pair{"No", AlertActionStyle::Cancel}, std::pair{"Yes", AlertActionStyle::Default},
                              std::pair{"Delete", AlertActionStyle::Destructive}})
    alert->addAction({title, style, [&, t = std::string(title)](const AlertAction& a) {
                        // The first half is the title captured when the action was added, the
                        // second comes from the action passed to the handler. "Yes/Yes" therefore
                        // shows that the handler received its own action.
                        pressed.push_back(t + "/" + a.title);
                        // Read inside the handler: null here means the alert had already left the
                        // presenter when the handler ran.
                        presentedWhenRun = root->presentedViewController();
                      }});
  root->present(alert, true);
  ASSERT_EQ(alert->actions().size(), 3u);
  EXPECT_EQ(alert->actions()[0].style, AlertActionStyle::Cancel);
  EXPECT_EQ(alert->actions()[2].style, AlertActionStyle::Destructive);
  EXPECT_FALSE(alert->message());
  EXPECT_TRUE(alert->chooseAction("Yes"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"Yes/Yes"}));
  EXPECT_EQ(presentedWhenRun, nullptr);
  // Index 7 lies past the three actions, so nothing is chosen and the call reports false.
  EXPECT_FALSE(alert->chooseAction(7));
}

TEST_F(UIKitControllers, PerformAfterDelayCancelledBeforeItFiresNeverRuns) {
  auto screen = std::make_shared<ViewController>();
  std::vector<std::string> calls;
  int marker = 0;
  // The three requests share a target and a delay of 30 seconds but differ in selector or object,
  // which are the parts the cancellation below has to tell apart.
  performAfterDelay(screen, "callGetMesaagesAPIWithIsFromLoad:", nullptr, 30, [&] { calls.push_back("poll"); });
  performAfterDelay(screen, "callGetMesaagesAPIWithIsFromLoad:", &marker, 30, [&] { calls.push_back("with object"); });
  performAfterDelay(screen, "other:", nullptr, 30, [&] { calls.push_back("other"); });
  RunLoop::main().runFor(10s);
  // A request has to match on target, selector and object. A null object matches only the request
  // made with null, so the one carrying &marker stays and 2 of the 3 remain.
  cancelPreviousPerformRequests(screen.get(), "callGetMesaagesAPIWithIsFromLoad:", nullptr);
  EXPECT_EQ(pendingPerformRequests(screen.get()), 2u);
  // 10 s + 25 s = 35 s, which is past the 30 s delay, so both remaining requests have run by now,
  // in the order they were made.
  RunLoop::main().runFor(25s);
  EXPECT_EQ(calls, (std::vector<std::string>{"with object", "other"}));
  performAfterDelay(screen, "again:", nullptr, 1, [&] { calls.push_back("again"); });
  // Without a selector, the cancellation drops everything pending for the target. "again:" was due
  // after 1 s, yet the count is still 2 after 5 s.
  cancelPreviousPerformRequests(screen.get());
  RunLoop::main().runFor(5s);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UIKitControllers, APendingPerformKeepsItsTargetAliveUntilItRuns) {
  auto screen = std::make_shared<ViewController>();
  std::weak_ptr<ViewController> weak = screen;
  bool ran = false;
  // The block refers to the screen only through the weak pointer, so the lock succeeds only if the
  // pending request itself holds the target.
  performAfterDelay(screen, "tick:", nullptr, 0.1, [&] { ran = weak.lock() != nullptr; });
  screen.reset();
  EXPECT_FALSE(weak.expired());
  RunLoop::main().runFor(200ms);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(weak.expired());
}

TEST_F(UIKitControllers, ABlockAnimationAppliesAtOnceAndCompletesAfterDelayAndDuration) {
  auto view = make<View>();
  std::vector<bool> finished;
  // The two times add up to 0.5 s, so the completion is still outstanding at 400 ms and has run at
  // 500 ms. The alpha is already 0 when animate returns, because the change itself doesn't wait.
  animate(
      0.3, 0.2, [&] { view->setAlpha(0); }, [&](bool f) { finished.push_back(f); });
  EXPECT_EQ(view->alpha(), 0);
  RunLoop::main().runFor(400ms);
  EXPECT_TRUE(finished.empty());
  RunLoop::main().runFor(100ms);
  EXPECT_EQ(finished, (std::vector<bool>{true}));
}

TEST_F(UIKitControllers, AScheduledTimerCallsItsTargetUntilInvalidatedAndThenLetsItGo) {
  auto screen = std::make_shared<ViewController>();
  std::weak_ptr<ViewController> weak = screen;
  int fired = 0;
  auto timer = scheduledTimer(0.5, screen, "updateSliderProgress", true, [&](platform::foundation::Timer& t) {
    // Firings fall at 0.5 s, 1.0 s and 1.5 s, so 1.2 s gives 2. The third one invalidates the
    // timer; otherwise there would be 6 by the end of the 3.2 s.
    if (++fired == 3) t.invalidate();
  });
  // From here on the timer is what keeps the screen alive. The weak pointer expires only after the
  // invalidation.
  screen.reset();
  RunLoop::main().runFor(1200ms);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(weak.expired());
  RunLoop::main().runFor(2s);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(weak.expired());
}

TEST_F(UIKitControllers, OpenURLRecordsWebAndPhoneAddressesOnly) {
  auto& app = Application::shared();
  app.clearOpenedURLs();
  std::vector<std::string> handed;
  // The opener captures a local vector by reference and is stored in the shared application, so it
  // has to be reset before this test returns.
  app.setURLOpener([&](const std::string& u) { handed.push_back(u); });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.com/help", true}, {"tel:01132", true},  {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},      {"not a url", false}, {"http://", false}};
  for (auto& c : cases) {
    // Starts as the opposite of the expected result, so the case also fails if the completion is
    // never called.
    bool result = !c.opens;
    app.openURL(c.url, [&](bool ok) { result = ok; });
    EXPECT_EQ(result, c.opens) << c.url;
  }
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"https://example.com/help", "tel:01132"}));
  EXPECT_EQ(handed, app.openedURLs());
  app.setURLOpener(nullptr);
  app.setApplicationIconBadgeNumber(4);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 4);
  // The badge belongs to the shared application, so it is put back to 0 for whatever runs next.
  app.setApplicationIconBadgeNumber(0);
}

TEST_F(UIKitControllers, TheWindowDrawsTheRootAndEveryPresentationOverIt) {
  Window window;
  auto root = std::make_shared<ViewController>();
  auto title = make<Label>(Rect{{16, 47}, {200, 30}});
  title->setText("Basket");
  root->view().addSubview(title);
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  auto sheet = std::make_shared<ViewController>();
  sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
  root->present(sheet, false);
  // Gives the sheet a fill command covering its whole frame, which the loop below looks for.
  sheet->view().setBackgroundColor(colors::gray);
  DisplayList list = window.draw();
  // Later commands paint over earlier ones, so a larger index means nearer the viewer. Zero
  // doubles as "not found", which is why the text index must be above 0. The last match wins in
  // both searches.
  std::size_t textAt = 0, sheetAt = 0;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    if (std::holds_alternative<draw::Text>(list.commands[i])) textAt = i;
    if (auto* f = std::get_if<draw::Fill>(&list.commands[i]))
      if (f->shape.rect == sheet->view().frame()) sheetAt = i;
  }
  EXPECT_GT(textAt, 0u);
  EXPECT_GT(sheetAt, textAt);
  // The sheet starts below y 47 and reaches the bottom of the 844-high screen, so part of the
  // presenter remains uncovered above it.
  EXPECT_GT(sheet->view().frame().minY(), 47);
  EXPECT_EQ(sheet->view().frame().maxY(), 844);
  EXPECT_NE(root->view().dump().find("UILabel (16,47,200,30) text=\"Basket\""), std::string::npos);
}

TEST_F(UIKitControllers, PasteboardScreenAndSafeArea) {
  Pasteboard::general().setString("ORDER-42");
  EXPECT_EQ(Pasteboard::general().string(), "ORDER-42");
  // Setting no string empties the pasteboard. It also keeps the order text from staying behind in
  // this shared object.
  Pasteboard::general().setString(std::nullopt);
  EXPECT_FALSE(Pasteboard::general().hasStrings());
  // Other tests here build on these numbers: the 390 width yields the 270-wide title, and 844 is
  // where the form sheet ends.
  EXPECT_EQ(Screen::main().bounds, (Rect{{0, 0}, {390, 844}}));
  Window window;
  EXPECT_EQ(window.safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
}

}  // namespace uikit_controller_test
}  // namespace platform::ui::uikit
