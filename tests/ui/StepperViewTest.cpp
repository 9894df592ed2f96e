/*
 * Checks the quantity stepper in its two modes. The plain one changes the count itself, while the
 * add-on one hands plus over to a closure and reports each minus to another. The fixture holds the
 * count behind a binding and counts the closure calls, so one table can state the expected value
 * and both counters after a single tap. Further tests cover the changing minus label and the fixed
 * widths.
 */
#include "ui/StepperView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace stepper_view_test {

using namespace platform::ui;
using testing_support::Window;

// A stepper over a value the test holds, with counters for the two closures.
struct Fixture {
  std::shared_ptr<std::int64_t> value = std::make_shared<std::int64_t>(0);
  int presented = 0;
  int removed = 0;
  Window window;

  // Sets the count before rendering; use render alone to keep the count that a tap has left.
  void show(std::int64_t start, bool isAddon, bool withClosures = true) {
    *value = start;
    render(isAddon, withClosures);
  }
  void render(bool isAddon, bool withClosures) {
    auto held = value;
    // The closures share ownership of the count, so the binding does not refer to the fixture.
    StepperView stepper{
        .quantityNumber = Binding<std::int64_t>([held] { return *held; }, [held](std::int64_t v) { *held = v; }),
        .isAddon = isAddon};
    if (withClosures) {
      // Both closures capture the fixture by address, so it must not be moved while its window is
      // in use. The window is the last member and is destroyed first.
      stepper.presentAddon = [this] { ++presented; };
      stepper.removeAddon = [this] { ++removed; };
    }
    window.show(stepper);
  }
  Node* button(std::size_t index) { return window.host.findType("Button", index); }
  // Looks for the image by position, with its centre inside the minus button, and wants exactly
  // one. A missing button counts as no image.
  bool minusShowsImage() {
    Node* b = button(0);
    return b && window.host
                        .findAll([b](const Node& n) {
                          return n.typeName() == "Image" && b->frame().contains(n.frame().center());
                        })
                        .size() == 1;
  }
};

// after is the count behind the binding once the tap is done; presented and removed are the calls
// the closures should have received.
struct TapCase {
  const char* name;
  std::int64_t start;
  bool isAddon;
  bool withClosures;
  std::size_t button;  // 0 minus, 1 plus
  std::int64_t after;
  int presented;
  int removed;
};

TEST(StepperView, Taps) {
  // In add-on mode minus at 2 gives 1 and one removal, while at 0 the count stays and the removal
  // is still reported. Plus at 3 leaves 3 and only asks once. Without closures the add-on minus
  // still subtracts, from 3 to 2, and plus changes nothing.
  const std::vector<TapCase> cases = {
      {"minus from 1", 1, false, true, 0, 0, 0, 0},
      {"minus from 2", 2, false, true, 0, 1, 0, 0},
      {"minus at 0 stays", 0, false, true, 0, 0, 0, 0},
      {"minus below 0 stays", -3, false, true, 0, -3, 0, 0},
      {"plus counts", 4, false, true, 1, 5, 0, 0},
      {"plus has no upper limit", 999999, false, true, 1, 1000000, 0, 0},
      {"addon minus subtracts then tells", 2, true, true, 0, 1, 0, 1},
      {"addon minus at 0 still tells", 0, true, true, 0, 0, 0, 1},
      {"addon plus only asks", 3, true, true, 1, 3, 1, 0},
      {"addon plus without closure does nothing", 3, true, false, 1, 3, 0, 0},
      {"addon minus without closure still subtracts", 3, true, false, 0, 2, 0, 0},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, so the counters start at zero.
    Fixture f;
    f.show(c.start, c.isAddon, c.withClosures);
    ASSERT_TRUE(f.window.host.tap(f.button(c.button))) << c.name;
    EXPECT_EQ(*f.value, c.after) << c.name;
    EXPECT_EQ(f.presented, c.presented) << c.name;
    EXPECT_EQ(f.removed, c.removed) << c.name;
  }
}

TEST(StepperView, MinusLabelIsTheDeleteImageOnlyAtOne) {
  Fixture f;
  f.show(2, false);
  EXPECT_FALSE(f.minusShowsImage());
  EXPECT_NE(f.window.host.findText("-"), nullptr);
  f.window.host.tap(f.button(0));
  // The count is a plain variable and not view state, so the stepper is rendered again to build
  // its label from the new value of 1. Calling show here would overwrite that value.
  f.render(false, true);
  EXPECT_EQ(*f.value, 1);
  EXPECT_TRUE(f.minusShowsImage());
  EXPECT_EQ(f.window.host.findText("-"), nullptr);
}

TEST(StepperView, LayoutKeepsTheCountTwentyWide) {
  // The nine digits make sure that a long number does not widen the stepper.
  for (std::int64_t value : {1, 7, 123456789}) {
    Fixture f;
    f.show(value, false);
    const Node* count = f.window.host.findText(std::to_string(value));
    ASSERT_NE(count, nullptr) << value;
    // Climbs from the text to the nearest enclosing Frame node, because the fixed width belongs to
    // that node and not to the text.
    const Node* frame = count;
    while (frame && frame->typeName() != "Frame") frame = frame->parent();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frame().width(), 20) << value;
    // The size is checked on the button's parent, which must stay 20 by 20 whatever the count.
    EXPECT_EQ(f.button(0)->parent()->frame().size, (Size{20, 20}));
    // Three 20-point elements, two 5-point gaps and 5 points of inset on each side.
    EXPECT_EQ(f.window.host.findType("StepperView")->frame().width(), 20 * 3 + 5 * 2 + 5 * 2) << value;
  }
}

}  // namespace stepper_view_test
}  // namespace yumbora
