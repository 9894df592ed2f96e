/*
 * Checks two kinds of toast: ToastModifier, which overlays a view while a bound flag is true, and
 * showToast, which adds a label to a view controller's view. ToastManager, an observable holder of
 * toast state, is tested alone. Time moves only when a test advances the host's virtual clock, so
 * deadlines can be pinned to the millisecond without waiting. The fixtures use one screen size,
 * from which the expected positions are worked out.
 */
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/ViewController.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ToastUIKit.h"

namespace yumbora {
namespace toast_test {

using namespace platform::ui;
using namespace std::chrono_literals;
using testing_support::Window;

// Expected frames derive from this size: the modifier's box ends at 844 - 40 = 804 and may be at
// most 390 - 80 = 310 wide.
constexpr Size kScreen{390, 844};

// A screen that owns its toast flag and message, with buttons for what a screen would do to them.
struct ToastScreen : View<ToastScreen> {
  explicit ToastScreen(std::string m) : message(std::move(m)) {}
  State<bool> showing{false};
  State<std::string> message;

  AnyView body() const {
    auto flag = showing.binding();
    // The content is stretched to fill the screen, so the toast's place is measured against the
    // whole screen and not against a small stack. The flag text shows when the modifier itself
    // writes false through the binding.
    return ToastModifier(
        VStack({Button("Show", [flag] { flag.set(true); }), Button("Hide", [flag] { flag.set(false); }),
                Button("Reword", [m = message] { m.set("Saved again"); }), Text(showing.get() ? "flag on" : "flag off"),
                Spacer()})
            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
        flag, message.get());
  }
};

struct ToastHost {
  explicit ToastHost(std::string message = "Saved") : window(kScreen) {
    // Shown during construction with the flag false, so a test starts without a toast and has to
    // tap "Show".
    window.host.show(ToastScreen(std::move(message)));
  }
  TestHost& host() { return window.host; }
  // Reads the flag as the screen displays it, which shows that the toast's write reached the
  // owner's state.
  bool flagOn() { return host().findText("flag on") != nullptr; }
  // The dark box: the toast's clip.
  const Node* box() { return host().findType("Clip"); }
  Window window;
};

// The toast hides by clearing the screen's flag, not just by vanishing, so the same button can
// show it again.
TEST(ToastModifier, ShowsAtTheBottomCentreAndClearsTheFlagAfterTwoSeconds) {
  ToastHost toast;
  EXPECT_EQ(toast.box(), nullptr);
  ASSERT_TRUE(toast.host().tapText("Show"));
  const Node* box = toast.box();
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->frame().midX(), kScreen.width / 2);
  EXPECT_DOUBLE_EQ(box->frame().maxY(), kScreen.height - 40);
  const Node* text = toast.host().findText("Saved");
  ASSERT_NE(text, nullptr);
  // The extra 20 points are padding above and below the text together.
  EXPECT_DOUBLE_EQ(box->frame().height(), text->frame().height() + 20);
  EXPECT_EQ(text->environment().foregroundColor, colors::white);

  // Still on at 1999 ms and off one millisecond later: the pair fixes the deadline at exactly 2
  // seconds.
  toast.host().advance(1999ms);
  EXPECT_TRUE(toast.flagOn());
  toast.host().advance(1ms);
  EXPECT_FALSE(toast.flagOn());
  EXPECT_EQ(toast.box(), nullptr);
}

// Timeline: shown at 0 s, hidden at 1 s, shown again at 1.5 s. At 2 s, when the first hide would
// have fallen due, the flag is still on. The second toast is there at 3.499 s and gone at 3.5 s. A
// hide left pending would end it early.
TEST(ToastModifier, AToastThatWentAwayTakesItsHideWithIt) {
  ToastHost toast;
  toast.host().tapText("Show");
  toast.host().advance(1s);
  toast.host().tapText("Hide");
  EXPECT_EQ(toast.box(), nullptr);
  toast.host().advance(500ms);
  toast.host().tapText("Show");
  // The first toast's hide would have fallen due at 2.0 s; the second toast keeps its full 2 seconds.
  toast.host().advance(500ms);
  EXPECT_TRUE(toast.flagOn());
  toast.host().advance(1499ms);
  EXPECT_NE(toast.box(), nullptr);
  toast.host().advance(1ms);
  EXPECT_FALSE(toast.flagOn());
  EXPECT_EQ(toast.box(), nullptr);
}

TEST(ToastModifier, ShowingAgainWhileOnScreenKeepsTheFirstDeadlineAndShowsTheNewText) {
  ToastHost toast;
  toast.host().tapText("Show");
  toast.host().advance(1s);
  // The flag is already true, so this tap changes nothing and does not restart the timer: the
  // toast still ends at 2 s, one second after the tap. The new message is shown without a new
  // deadline either.
  toast.host().tapText("Show");
  toast.host().tapText("Reword");
  EXPECT_NE(toast.host().findText("Saved again"), nullptr);
  toast.host().advance(1s);
  EXPECT_FALSE(toast.flagOn());
}

TEST(ToastModifier, BoxSizes) {
  const std::string longMessage =
      "Your table request has been sent to the restaurant and you will hear back from them within the next hour";
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {{"empty", ""}, {"short", "Saved"}, {"long", longMessage}};
  for (const auto& c : cases) {
    ToastHost toast(c.message);
    toast.host().tapText("Show");
    const Node* box = toast.box();
    ASSERT_NE(box, nullptr) << c.name << ": the box shows whatever the text";
    // At least 40 points stay free on the left. With the 310-point width limit below, the same
    // holds on the right for a centred box.
    EXPECT_GE(box->frame().minX(), 40) << c.name;
    EXPECT_LE(box->frame().width(), kScreen.width - 80) << c.name;
    // With an empty message the padding alone still gives the box 20 points of height.
    EXPECT_GE(box->frame().height(), 20) << c.name;
    if (c.message == longMessage) {
      // 80% of 310 is 248, so the long text must use most of the allowed width before it wraps.
      EXPECT_GT(box->frame().width(), (kScreen.width - 80) * 0.8) << "wraps near the widest the box may be";
      // More than 2 * 17 + 20 = 54 points, which shows that the text has wrapped and is not cut to
      // one line.
      EXPECT_GT(box->frame().height(), 2 * 17.0 + 20) << c.name;
    }
    toast.host().advance(2s);
    EXPECT_EQ(toast.box(), nullptr) << c.name;
  }
}

// Only isShowing announces a change. Message and type are plain values, so set them before the
// flag: an observer woken by the flag then finds them up to date.
TEST(ToastManager, StartsHiddenAndAnnouncesOnlyItsFlag) {
  ToastManager manager;
  EXPECT_FALSE(manager.isShowing.get());
  EXPECT_EQ(manager.message, "");
  EXPECT_EQ(manager.messageType, ToastMessageType::info);
  int announced = 0;
  auto watch = manager.objectWillChange().connect([&announced] { ++announced; });
  manager.message = "Booked";
  manager.messageType = ToastMessageType::error;
  EXPECT_EQ(announced, 0);
  manager.isShowing = true;
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(manager.isShowing.get());
}

// A controller's view of screen size, on the test host's virtual clock.
struct ControllerFixture {
  // The label's frame is worked out from the view's size, so the size is set before any toast is
  // shown.
  ControllerFixture() { controller->view().setFrame(Rect{{0, 0}, kScreen}); }
  // Returns the labels in subview order, oldest first. The shared pointers keep a label readable
  // after it has left the view.
  std::vector<std::shared_ptr<uikit::Label>> labels() {
    std::vector<std::shared_ptr<uikit::Label>> found;
    for (const auto& v : controller->view().subviews())
      if (auto label = std::dynamic_pointer_cast<uikit::Label>(v)) found.push_back(label);
    return found;
  }
  // Declared before the controller, so the host with its clock is built first and destroyed last.
  TestHost host{kScreen};
  std::shared_ptr<uikit::ViewController> controller = std::make_shared<uikit::ViewController>();
};

TEST(ShowToast, AddsAOneLineLabelAboveTheBottomOnTop) {
  ControllerFixture f;
  // A view covering the whole screen is added first, so that "on top" has something to be on top
  // of.
  f.controller->view().addSubview(uikit::make<uikit::View>(Rect{{0, 0}, kScreen}));
  showToast(*f.controller, "A message far wider than the one hundred and fifty points of the label", 3);
  const auto& subviews = f.controller->view().subviews();
  ASSERT_EQ(subviews.size(), 2u);
  auto label = std::dynamic_pointer_cast<uikit::Label>(subviews.back());
  ASSERT_NE(label, nullptr) << "added as the topmost subview";
  // Centred: (390 - 150) / 2 = 120. The top edge is 100 points above the bottom: 844 - 100 = 744.
  EXPECT_EQ(label->frame(), (Rect{{120, 744}, {150, 35}}));
  EXPECT_EQ(label->numberOfLines(), 1);
  EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
  EXPECT_EQ(label->textColor(), colors::white);
  EXPECT_EQ(label->backgroundColor(), colors::black.opacity(0.6));
  EXPECT_EQ(label->font(), Font::body());
  EXPECT_EQ(label->layer().cornerRadius, 10);
  EXPECT_TRUE(label->clipsToBounds());
  EXPECT_EQ(label->alpha(), 1);
}

// A label stays opaque for 0.1 s, fades for the given duration and is then removed, so 3 s ends at
// 3100 ms. Duration 0 still waits out the first 0.1 s.
TEST(ShowToast, FadesAfterATenthOfASecondAndRemovesItselfAtTheEnd) {
  struct Case {
    double duration;
    std::chrono::milliseconds removedAt;
  } cases[] = {{3, 3100ms}, {0.5, 600ms}, {0, 100ms}};
  for (const auto& c : cases) {
    ControllerFixture f;
    showToast(*f.controller, "Saved", c.duration);
    // Held here so that alpha and superview can still be read once the view has let the label go.
    auto label = f.labels().at(0);
    f.host.advance(90ms);
    EXPECT_EQ(label->alpha(), 1) << c.duration << ": full opacity until the fade begins";
    if (c.duration > 0) {
      // For 3 s this reaches 90 + 1550 = 1640 ms, in the middle of the fade. The next step adds
      // 1459 ms and stops at 3099 ms, one millisecond before removal.
      f.host.advance(std::chrono::duration_cast<std::chrono::milliseconds>(c.removedAt / 2));
      EXPECT_GT(label->alpha(), 0) << c.duration << ": still visible while fading";
      EXPECT_LT(label->alpha(), 1) << c.duration;
      f.host.advance(c.removedAt - 90ms - c.removedAt / 2 - 1ms);
    } else {
      // 90 + 9 = 99 ms, again one millisecond before removal.
      f.host.advance(9ms);
    }
    EXPECT_EQ(f.labels().size(), 1u) << c.duration;
    f.host.advance(1ms);
    EXPECT_TRUE(f.labels().empty()) << c.duration << ": gone at 0.1 + duration";
    EXPECT_EQ(label->superview(), nullptr);
  }
}

// The second toast neither replaces nor moves the first; both lie at the same frame. The first
// ends at 0.1 + 1 = 1.1 s. The second, added at 0.5 s, ends at 1.6 s.
TEST(ShowToast, TwoToastsInARowKeepTheirOwnSchedules) {
  ControllerFixture f;
  showToast(*f.controller, "First", 1);
  f.host.advance(500ms);
  showToast(*f.controller, "Second", 1);
  auto both = f.labels();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->frame(), both[1]->frame());
  f.host.advance(600ms);
  ASSERT_EQ(f.labels().size(), 1u);
  EXPECT_EQ(f.labels()[0]->text(), "Second");
  f.host.advance(500ms);
  EXPECT_TRUE(f.labels().empty());
}

}  // namespace toast_test
}  // namespace yumbora
