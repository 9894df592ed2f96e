/*
 * Checks that taps, drags, scrolling and typing on a declarative page reach the right imperative
 * view inside a hosted controller. The host shows BasketPage, whose body wraps BasketBridge; the
 * bridge creates the BasketController and writes it back through a pointer supplied by the test.
 * Tests can then act through the host and read the result from the controller's recorded actions,
 * selections and edits. Touches that no imperative view takes go on to the page's tap gesture,
 * counted in pageTaps. The last test sends SDL events through a WindowHost instead of using
 * TestHost.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/Automation.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/host/WindowHost.h"
#include "platform/ui/state/State.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TableView.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "platform/ui/views/TextField.h"

namespace platform::ui::uikit {
namespace uikit_hosted_input_test {

using namespace std::chrono_literals;

// A row like the basket's: a label inside a horizontal scroll view inside the cell.
struct LineCell : TableViewCell {
  std::string className() const override { return "LineCell"; }
  std::shared_ptr<Label> name = make<Label>(Rect{{10, 0}, {200, 44}});
  LineCell() {
    // The label covers x 10 to 210 of a scroller that is 390 wide and equally high, so the content
    // fits and the scroller has no distance to scroll.
    auto scroller = make<ScrollView>(Rect{{0, 0}, {390, 44}});
    contentView().addSubview(scroller);
    scroller->addSubview(name);
  }
};

struct VoucherDelegate : TextFieldDelegate {
  int returns = 0;
  // Voucher codes take letters and digits only.
  bool shouldChangeCharacters(TextField&, TextRange, const std::string& replacement) override {
    // One refused character rejects the whole replacement. An empty replacement passes, since the
    // loop has nothing to check. The cast matters because isalnum is undefined for negative char
    // values.
    for (char c : replacement)
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
  }
  bool textFieldShouldReturn(TextField&) override {
    ++returns;
    return true;
  }
};

// A storyboard-style basket screen: a checkout button, a disabled remove button, a voucher field, a status
// label and a table of lines below them.
struct BasketController : ViewController, TableViewDataSource, TableViewDelegate {
  std::string className() const override { return "CartViewController"; }
  // The views are created together with the controller, and viewDidLoad only configures and
  // attaches them. The lowest one, the table, ends at 150 + 300 = 450, inside the 390 by 460 frame
  // the page gives the bridge.
  std::shared_ptr<Button> checkout = make<Button>(Rect{{20, 10}, {150, 40}});
  std::shared_ptr<Button> remove = make<Button>(Rect{{200, 10}, {150, 40}});
  std::shared_ptr<TextField> voucher = make<TextField>(Rect{{20, 60}, {300, 40}});
  std::shared_ptr<Label> status = make<Label>(Rect{{20, 110}, {300, 30}});
  std::shared_ptr<TableView> table = make<TableView>(Rect{{0, 150}, {390, 300}});
  VoucherDelegate voucherDelegate;
  std::vector<std::string> actions;
  std::vector<IndexPath> selections;
  int edits = 0;

  void viewDidLoad() override {
    checkout->setTitle("Checkout", ControlState::Normal);
    checkout->setAccessibilityIdentifier("btnCheckout");
    checkout->addTarget(
        this, "checkoutTapped",
        [this](Control& sender) {
          // Compares addresses, so the recorded text shows whether the action received the very
          // button that was tapped.
          actions.push_back(&sender == checkout.get() ? "checkout from its button" : "checkout from elsewhere");
          status->setText("Placing order");
        },
        ControlEvent::TouchUpInside);
    remove->setTitle("Remove", ControlState::Normal);
    // The button is disabled but still gets an action, so an empty action list in the test is due
    // to the disabled state and not to a missing target.
    remove->setEnabled(false);
    remove->addTarget(
        this, "removeTapped", [this](Control&) { actions.push_back("remove"); }, ControlEvent::TouchUpInside);
    voucher->setPlaceholder("Voucher code");
    voucher->setDelegate(&voucherDelegate);
    voucher->addTarget(
        this, "voucherChanged", [this](Control&) { ++edits; }, ControlEvent::EditingChanged);
    status->setText("Ready");
    // Registered under the identifier that cellForRow dequeues with. That is why the cast to
    // LineCell there can be relied on, and the two strings must stay the same.
    table->registerCell<LineCell>("CartCellView");
    table->setDataSource(this);
    table->setDelegate(this);
    for (auto v : std::vector<std::shared_ptr<View>>{checkout, remove, voucher, status, table}) view().addSubview(v);
    // The reload comes after the cell class and data source are set, because it needs both to
    // produce rows.
    table->reloadData();
  }
  std::size_t numberOfRows(TableView&, std::size_t) override { return 20; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
    auto cell = std::dynamic_pointer_cast<LineCell>(t.dequeueReusableCell("CartCellView", p));
    // The text is set on every request because a dequeued cell may have shown another row before.
    cell->name->setText("Line " + std::to_string(p.row));
    return cell;
  }
  void didSelectRow(TableView&, IndexPath p) override { selections.push_back(p); }
};

struct BasketBridge : ViewControllerRepresentable<BasketBridge> {
  explicit BasketBridge(std::shared_ptr<BasketController>* m) : made(m) {}
  std::shared_ptr<BasketController>* made;
  // Writes the new controller to the caller's pointer as well as returning it, so the test and the
  // page share one object. The pointer's target must outlive the page.
  std::shared_ptr<BasketController> makeUIViewController(Context&) const {
    *made = std::make_shared<BasketController>();
    return *made;
  }
  // Left empty because the page has no values to pass down. Tests change the controller directly.
  void updateUIViewController(BasketController&, Context&) const {}
};

// The page around the bridge: a title, a declarative field and a tap handler around the bridge.
struct BasketPage : platform::ui::View<BasketPage> {
  BasketPage(std::shared_ptr<BasketController>* m, int* taps) : made(m), pageTaps(taps) {}
  std::shared_ptr<BasketController>* made;
  int* pageTaps;
  State<std::string> note{""};
  AnyView body() const {
    // Copies the pointer to a local so that the gesture's closure doesn't refer to this page
    // value, which may be gone by the time of the tap.
    int* taps = pageTaps;
    return VStack({Text("Basket"), platform::ui::TextField("Order note", note.binding()),
                   AnyView(BasketBridge(made)).frame(390, 460).onTapGesture([taps] { ++*taps; })});
  }
};

struct HostedInput : ::testing::Test {
  // The members must stay in this order: the host's initializer takes the addresses of basket and
  // pageTaps, and showing the page already writes to basket.
  std::shared_ptr<BasketController> basket;
  int pageTaps = 0;
  TestHost host{AnyView(BasketPage(&basket, &pageTaps))};
  // A fatal failure here makes the test framework skip the test body, so the tests can use basket
  // without checking it.
  void SetUp() override { ASSERT_NE(basket, nullptr); }
  // Where a point of `view` (its own coordinates) is in the window.
  Point windowPoint(const View& view, Point local) const {
    Node* bridge = host.findType("ViewControllerRepresentable");
    // Adding the bounds origin makes the point count from the view's visible corner even when it
    // is scrolled. For the unscrolled table, {195, 250} becomes {195, 400} in the controller's
    // root view, and the bridge node then maps that to the window.
    return bridge->drawnPoint(view.convertToRoot(local + view.boundsOrigin()));
  }
};

TEST_F(HostedInput, AButtonInsideAHostedControllerSendsItsActionWithItselfAsTheSender) {
  EXPECT_NE(host.findText("Checkout"), nullptr);
  // Imperative views have no node of their own here. Both searches answer with the representable's
  // node that contains the button.
  EXPECT_EQ(host.findText("Checkout"), host.findIdentifier("btnCheckout"));
  EXPECT_EQ(host.findText("Checkout")->typeName(), "ViewControllerRepresentable");
  EXPECT_NE(host.dump().find("    UIButton (20,10,150,40) id=btnCheckout title=\"Checkout\""), std::string::npos)
      << host.dump();
  int frames = host.tree().frameCount();
  EXPECT_TRUE(host.tapText("Checkout"));
  EXPECT_TRUE(host.tapIdentifier("btnCheckout"));
  EXPECT_EQ(basket->actions, (std::vector<std::string>{"checkout from its button", "checkout from its button"}));
  // What the action changed is drawn, and found.
  EXPECT_GT(host.tree().frameCount(), frames);
  EXPECT_NE(host.findText("Placing order"), nullptr);
  EXPECT_EQ(host.findText("Ready"), nullptr);
  // The button took both touches, so the tap gesture around the bridge counted none.
  EXPECT_EQ(pageTaps, 0);
}

TEST_F(HostedInput, ADisabledButtonTakesTheTouchAndDoesNothing) {
  // False means that no handler acted on the tap, although the button was found and touched.
  EXPECT_FALSE(host.tapText("Remove"));
  EXPECT_TRUE(basket->actions.empty());
  // Nothing behind it gets the touch either.
  EXPECT_EQ(pageTaps, 0);
}

TEST_F(HostedInput, ATouchNoImperativeViewTakesReachesTheGesturesAroundTheRepresentable) {
  // The status label has no action of its own, so the touch passes through it to the page's
  // gesture.
  EXPECT_TRUE(host.tapText("Ready"));
  EXPECT_EQ(pageTaps, 1);
  EXPECT_TRUE(basket->actions.empty());
}

TEST_F(HostedInput, ATapOnATableRowSelectsItEvenThroughTheViewsInsideTheCell) {
  // The tap lands on the label, which sits in a scroll view inside the cell, and still has to
  // select the row.
  EXPECT_TRUE(host.tapText("Line 2"));
  EXPECT_EQ(basket->selections, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_EQ(basket->table->indexPathForSelectedRow(), (IndexPath{0, 2}));
  EXPECT_TRUE(basket->table->cellForRow({0, 2})->isSelected());

  // A drag up the table scrolls it (the scroll view inside the cell has nothing to scroll), so later rows
  // come into view and can be tapped.
  EXPECT_EQ(host.findText("Line 12"), nullptr);
  Point inTable = windowPoint(*basket->table, {195, 250});
  // The drag starts 250 below the table's top and ends 50 above it. Leaving the table doesn't cut
  // it short: the offset moves the full 300.
  EXPECT_TRUE(host.drag(inTable, {inTable.x, inTable.y - 300}));
  EXPECT_EQ(basket->table->contentOffset().y, 300);
  ASSERT_NE(host.findText("Line 12"), nullptr);
  EXPECT_TRUE(host.tapText("Line 12"));
  EXPECT_EQ(basket->selections.back(), (IndexPath{0, 12}));
  // Scrolling by -100 takes the offset from 300 back to 200.
  EXPECT_TRUE(host.scroll(host.findText("Line 12"), {0, -100}));
  EXPECT_EQ(basket->table->contentOffset().y, 200);
}

TEST_F(HostedInput, ATextFieldInsideARepresentableTakesTheFocusAndTypedText) {
  // Nothing has the focus yet, so the text has nowhere to go and the call reports false.
  EXPECT_FALSE(host.type("ignored"));
  EXPECT_TRUE(host.tapText("Voucher code"));
  EXPECT_TRUE(basket->voucher->isEditing());
  // focusedField reports declarative fields only, so it stays null while the imperative voucher
  // field is being edited.
  EXPECT_EQ(host.focusedField(), nullptr);
  EXPECT_TRUE(host.type("SAVE10"));
  EXPECT_EQ(basket->voucher->text(), "SAVE10");
  // The six characters of "SAVE10" arrive as six separate edits, each sending EditingChanged once.
  EXPECT_EQ(basket->edits, 6);
  // The delegate refuses what a voucher can't hold; the rest of the text stays.
  EXPECT_FALSE(host.type("!"));
  EXPECT_EQ(basket->voucher->text(), "SAVE10");
  EXPECT_NE(host.findText("SAVE10"), nullptr);
  EXPECT_TRUE(host.submit());
  EXPECT_EQ(basket->voucherDelegate.returns, 1);
  EXPECT_TRUE(host.clearText());
  EXPECT_EQ(basket->voucher->text(), "");

  // The page's own field takes the focus away from it; typing then goes there.
  EXPECT_TRUE(host.tapText("Order note"));
  EXPECT_FALSE(basket->voucher->isEditing());
  EXPECT_TRUE(host.type("Ring twice"));
  EXPECT_EQ(basket->voucher->text(), "");
  EXPECT_NE(host.findText("Ring twice"), nullptr);
  // And back.
  EXPECT_TRUE(host.tapText("Voucher code"));
  EXPECT_EQ(host.focusedField(), nullptr);
  EXPECT_TRUE(host.type("X"));
  EXPECT_EQ(basket->voucher->text(), "X");
}

TEST_F(HostedInput, TypingStopsReachingAFieldOnceItsRepresentableLeaves) {
  ASSERT_TRUE(host.tapText("Voucher code"));
  auto field = basket->voucher;
  // Replacing the page removes the representable. Its field must stop editing with it, or later
  // typing would still change a view that is no longer shown.
  host.show(AnyView(Text("Elsewhere")));
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(host.type("late"));
  EXPECT_EQ(field->text(), "");
}

TEST_F(HostedInput, ChangesMadeLaterInsideTheControllerAreDrawn) {
  int frames = host.tree().frameCount();
  // The change comes from the run loop and not from an input event, so the controller's own update
  // has to cause the redraw.
  platform::foundation::RunLoop::main().postDelayed(1s, [this] { basket->status->setText("Order placed"); });
  host.advance(1s);
  EXPECT_GT(host.tree().frameCount(), frames);
  EXPECT_NE(host.findText("Order placed"), nullptr);
}

TEST_F(HostedInput, AutomationTapsTheImperativeViewNamedByItsTextOrIdentifier) {
  Automation automation(host);
  EXPECT_NE(automation.answer(R"({"command": "tap", "text": "Checkout"})").find(R"("handled":true)"),
            std::string::npos);
  EXPECT_NE(automation.answer(R"({"command": "tap", "identifier": "btnCheckout"})").find(R"("handled":true)"),
            std::string::npos);
  // Tapping by text and tapping by identifier reached the same button, so its action ran twice.
  EXPECT_EQ(basket->actions.size(), 2u);
  EXPECT_NE(automation.answer(R"({"command": "find", "text": "Line 3"})").find(R"("found":true)"), std::string::npos);
}

TEST(HostedInputWindow, TheMouseAndKeysOfTheWindowReachAFieldInsideARepresentable) {
  // Must be set before the window opens, because SDL reads the variable when it starts video. The
  // dummy driver needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::shared_ptr<BasketController> basket;
  int pageTaps = 0;
  WindowHost window;
  ASSERT_TRUE(window.open()) << window.error();
  window.show(AnyView(BasketPage(&basket, &pageTaps)));
  window.step();
  ASSERT_NE(basket, nullptr);
  // The point {20, 20} is inside the 300 by 40 voucher field and equals {40, 80} in the
  // controller's root view. The bridge node turns it into window coordinates for the mouse events.
  Point field =
      window.host().findType("ViewControllerRepresentable")->drawnPoint(basket->voucher->convertToRoot({20, 20}));
  // A press and a release at the same point make one tap, which gives the field the focus it needs
  // for the keys that follow.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(field.x);
    e.button.y = int(field.y);
    window.handle(e);
  }
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL keeps typed text in a fixed-size array inside the event, so the copy is limited to that
  // size and always terminated.
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "AB12");
  window.handle(typed);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Backspace removes the last character, turning "AB12" into "AB1". Return, sent next with the
  // same event struct, calls the delegate once and adds no text.
  key.key.keysym.sym = SDLK_BACKSPACE;
  window.handle(key);
  key.key.keysym.sym = SDLK_RETURN;
  window.handle(key);
  EXPECT_EQ(basket->voucher->text(), "AB1");
  EXPECT_EQ(basket->voucherDelegate.returns, 1);
}

}  // namespace uikit_hosted_input_test
}  // namespace platform::ui::uikit
