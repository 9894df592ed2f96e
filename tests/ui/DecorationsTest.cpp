/*
 * Measures the decorative views after layout and follows the scrolling text as time passes. The
 * card and divider tests compare node frames with sizes worked out from content and window width.
 * The scrolling text is tested first as a pure step function, then on screen, where the virtual
 * clock is advanced and the offset is read back from the host's dump. The last test also counts
 * pending run loop work, to show that the text keeps one timer while visible and none afterwards.
 */
#include "ui/Decorations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/AutoScrollingText.h"

namespace yumbora {
namespace decorations_test {

using namespace platform::ui;
using namespace std::chrono_literals;
using testing_support::Window;

TEST(CardShadowBackground, CardIsContentPlusStandardPadding) {
  for (Size content : {Size{10, 10}, Size{200, 48}, Size{0, 0}}) {
    Window w;
    // The content is green, so the white fill looked for below can only come from the card. The
    // padding is 16 on each side: 200 by 48 becomes 232 by 80, and empty content still gives 32 by
    // 32.
    w.show(CardShadowBackground(Color::hex(0x00ff00).frame(content.width, content.height))
               .accessibilityIdentifier("card"));
    EXPECT_EQ(w.frameOf("card").size, (Size{content.width + 32, content.height + 32}));
    const std::string dump = w.host.dump();
    EXPECT_NE(dump.find("radius=10"), std::string::npos) << dump;
    EXPECT_NE(dump.find("fill=#FFFFFF"), std::string::npos) << dump;
  }
}

TEST(DividerWithText, LinesShareWhatTheCaptionLeaves) {
  for (double width : {390.0, 120.0}) {
    Window w({width, 200});
    w.show(DividerWithText());
    const Node* caption = w.host.findText("OR");
    ASSERT_NE(caption, nullptr);
    const double captionWidth = textWidth("OR", Font::custom("Gilroy-Regular", 14));
    EXPECT_NEAR(caption->frame().width(), captionWidth, 0.01) << width;
    const auto dividers = w.host.findAllType("Divider");
    ASSERT_EQ(dividers.size(), 2u);
    // The fixed spacing, 32 and 16, and the caption come off first, and the two lines halve the
    // rest. With a caption 20 wide, a 390 window would leave 161 for each line and a 120 window
    // 26.
    const double expected = (width - 32 - captionWidth - 16) / 2;
    for (const Node* d : dividers) EXPECT_NEAR(d->frame().width(), expected, 0.01) << width;
    EXPECT_NEAR(dividers[0]->frame().midY(), caption->frame().midY(), 0.5);
  }
}

TEST(NormalDivider, InsetThirtyFromBothSides) {
  Window w({300, 100});
  w.show(NormalDivider());
  const Node* line = w.host.findType("Divider");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->frame().minX(), 30);
  // 300 less 30 on both sides leaves 240.
  EXPECT_EQ(line->frame().width(), 240);
}

TEST(AutoScrollingText, NextOffsetSteps) {
  // An empty text has width 0: 0, -2, ..., -16 is below -15, so it jumps back to 0 and cycles every eight ticks.
  double offset = 0;
  for (double expected : {-2, -4, -6, -8, -10, -12, -14, 0, -2}) {
    offset = AutoScrollingText::nextOffset(offset, 0);
    EXPECT_EQ(offset, expected);
  }
  // At exactly -(width + 15) the text is not reset; one step further it is.
  EXPECT_EQ(AutoScrollingText::nextOffset(-48, 35), -50);
  // The step comes before the comparison: -50 becomes -52, which is past the limit of -50, so the
  // offset returns to the text's width, 35.
  EXPECT_EQ(AutoScrollingText::nextOffset(-50, 35), 35);
  EXPECT_EQ(AutoScrollingText::nextOffset(-51, 35), 35);
}

// Reads the horizontal offset from the first translation in the dump. The 11 skips "translate=(",
// and std::stod stops at the first character after the number. No translation counts as 0, the
// resting position.
double shownOffset(const Window& w) {
  const std::string dump = w.host.dump();
  const auto at = dump.find("translate=(");
  return at == std::string::npos ? 0 : std::stod(dump.substr(at + 11));
}

TEST(AutoScrollingText, TicksOnTheVirtualClock) {
  struct Case {
    const char* name;
    std::string text;
    int ticks;
  };
  // Twenty ticks take the empty text through two full cycles, back at 0 on ticks 8 and 16.
  for (const auto& c : {Case{"empty", "", 20}, Case{"long", "Free delivery on orders over ten pounds", 120}}) {
    Window w;
    w.show(AutoScrollingText(c.text, 0.2));
    EXPECT_EQ(shownOffset(w), 0) << c.name;
    const double width = textWidth(c.text, Font::custom("Gilroy-Regular", 12));
    double expected = 0;
    for (int tick = 0; tick < c.ticks; ++tick) {
      // One advance of 200 ms matches the 0.2 second interval, so the expected value takes exactly
      // one step per pass.
      w.host.advance(200ms);
      expected = AutoScrollingText::nextOffset(expected, width);
      ASSERT_NEAR(shownOffset(w), expected, 1e-3) << c.name << " tick " << tick;
    }
  }
}

TEST(AutoScrollingText, PillSizeAndOneTimerThatStopsOffScreen) {
  struct Switchable {
    platform::ui::State<bool> visible{true};
    platform::ui::State<int> rebuilds{0};
    AnyView body() const {
      return VStack({If(visible.get(), AutoScrollingText("Deal " + std::to_string(rebuilds.get()), 0.2)),
                     Button("toggle", [v = visible] { v = !v.get(); }),
                     Button("rebuild", [r = rebuilds] { r = r.get() + 1; })});
    }
  };
  Window w;
  auto& loop = platform::foundation::RunLoop::main();
  // Work left from creating the window is finished first, so that the idle count is a true
  // baseline for the timer.
  w.host.settle();
  const std::size_t idle = loop.pendingCount();
  w.show(Switchable{});
  // The pill is 150 by 35; the sideways row inside it is as tall as its text.
  const Rect row = w.host.findType("ScrollView")->frame();
  EXPECT_EQ(row.size.width, 150);
  EXPECT_GT(row.size.height, 0);
  EXPECT_LE(row.size.height, 35);
  EXPECT_EQ(loop.pendingCount(), idle + 1);
  // Three ticks of -2 give -6. The rebuild then changes the text from "Deal 0" to "Deal 1", and
  // one more tick must give -8, not restart at -2.
  w.host.advance(600ms);
  EXPECT_EQ(shownOffset(w), -6);
  w.host.tapText("rebuild");
  w.host.advance(200ms);
  EXPECT_EQ(loop.pendingCount(), idle + 1) << "a rebuild keeps the one timer";
  EXPECT_EQ(shownOffset(w), -8) << "and the offset";
  w.host.tapText("toggle");
  w.host.advance(200ms);
  EXPECT_EQ(loop.pendingCount(), idle) << "the timer stops when the text leaves the screen";
  w.host.tapText("toggle");
  // The timer is back as soon as the text reappears, before the clock moves, which is why the
  // offset must still be 0.
  EXPECT_EQ(loop.pendingCount(), idle + 1);
  EXPECT_EQ(shownOffset(w), 0) << "a new appearance starts from rest";
}

}  // namespace decorations_test
}  // namespace yumbora
