/*
 * Tests what a touch outside the focused field does when resign-on-touch-outside is switched on,
 * and that editing goes on while it is off. One form mixes declarative fields with a
 * controller-based view hosted through a bridge, so both kinds of editing and the move between
 * them can be tried in a single host. The host's taps drive the tests; the outcome is read from
 * the focused field, the controller's field and two tap counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/host/TestHost.h"
#include "platform/ui/state/State.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "platform/ui/views/TextField.h"

namespace platform::ui::uikit {
namespace keyboard_manager_test {

// A storyboard-style form: a code field, a label and a button.
struct CodeController : ViewController {
  std::shared_ptr<TextField> code = make<TextField>(Rect{{20, 10}, {300, 40}});
  std::shared_ptr<Label> hint = make<Label>(Rect{{20, 60}, {300, 30}});
  std::shared_ptr<Button> apply = make<Button>(Rect{{20, 100}, {150, 40}});
  int applied = 0;
  void viewDidLoad() override {
    code->setPlaceholder("Code");
    hint->setText("Enter the code");
    apply->setTitle("Apply", ControlState::Normal);
    apply->addTarget(
        this, "applyTapped", [this](Control&) { ++applied; }, ControlEvent::TouchUpInside);
    for (auto v : std::vector<std::shared_ptr<View>>{code, hint, apply}) view().addSubview(v);
  }
};

// Puts the controller into the declarative tree and also writes it through the pointer, so a test
// can look at the very instance on screen.
struct CodeBridge : ViewControllerRepresentable<CodeBridge> {
  explicit CodeBridge(std::shared_ptr<CodeController>* m) : made(m) {}
  std::shared_ptr<CodeController>* made;
  std::shared_ptr<CodeController> makeUIViewController(Context&) const {
    *made = std::make_shared<CodeController>();
    return *made;
  }
  void updateUIViewController(CodeController&, Context&) const {}
};

struct Form : platform::ui::View<Form> {
  Form(std::shared_ptr<CodeController>* m, int* t) : made(m), taps(t) {}
  std::shared_ptr<CodeController>* made;
  int* taps;
  State<std::string> name{""};
  State<std::string> note{""};
  AnyView body() const {
    // Copies the pointer so that the button's action does not hold on to this view value, which
    // may be gone by the time of a tap.
    int* t = taps;
    return VStack({Text("Delivery details"), platform::ui::TextField("Name", name.binding()),
                   platform::ui::TextField("Note", note.binding()), platform::ui::Button("Save", [t] { ++*t; }),
                   AnyView(CodeBridge(made)).frame(390, 200)});
  }
};

// Member order matters: building the host runs the form, which writes to codes and keeps the
// address of saves, so both must exist first and outlive it. The manager is shared by the whole
// process, so TearDown switches the setting off again or it would carry over into the next test.
struct KeyboardManagerTest : ::testing::Test {
  std::shared_ptr<CodeController> codes;
  int saves = 0;
  TestHost host{AnyView(Form(&codes, &saves))};
  void TearDown() override { KeyboardManager::shared().setResignOnTouchOutside(false); }
};

TEST_F(KeyboardManagerTest, OffItLeavesEditingAlone) {
  ASSERT_TRUE(host.tapText("Name"));
  host.tapText("Delivery details");
  EXPECT_EQ(host.focusedField(), host.findText("Name"));
}

TEST_F(KeyboardManagerTest, ATouchOutsideEndsDeclarativeEditingAndStillReachesWhatItLandsOn) {
  KeyboardManager::shared().setResignOnTouchOutside(true);
  ASSERT_TRUE(host.tapText("Name"));
  // Touching another field moves the focus there instead of ending editing.
  host.tapText("Note");
  EXPECT_EQ(host.focusedField(), host.findText("Note"));
  host.tapText("Delivery details");
  EXPECT_EQ(host.focusedField(), nullptr);

  ASSERT_TRUE(host.tapText("Name"));
  EXPECT_TRUE(host.tapText("Save"));
  EXPECT_EQ(host.focusedField(), nullptr);
  EXPECT_EQ(saves, 1);
  // With nothing focused a touch is only a touch.
  EXPECT_FALSE(KeyboardManager::shared().touchBegan(host.tree(), {5, 300}));
}

TEST_F(KeyboardManagerTest, ATouchOutsideEndsImperativeEditing) {
  KeyboardManager::shared().setResignOnTouchOutside(true);
  // The host has already built the controller by now, before any tap; the later lines dereference
  // it.
  ASSERT_NE(codes, nullptr);
  ASSERT_TRUE(host.tapText("Code"));
  ASSERT_TRUE(codes->code->isEditing());
  // A touch on the field itself keeps it editing.
  host.tapText("Code");
  EXPECT_TRUE(codes->code->isEditing());
  host.tapText("Enter the code");
  EXPECT_FALSE(codes->code->isEditing());

  ASSERT_TRUE(host.tapText("Code"));
  EXPECT_TRUE(host.tapText("Apply"));
  EXPECT_FALSE(codes->code->isEditing());
  EXPECT_EQ(codes->applied, 1);
  // From the imperative field to a declarative one: the focus moves.
  ASSERT_TRUE(host.tapText("Code"));
  host.tapText("Name");
  EXPECT_FALSE(codes->code->isEditing());
  EXPECT_EQ(host.focusedField(), host.findText("Name"));
}

}  // namespace keyboard_manager_test
}  // namespace platform::ui::uikit
