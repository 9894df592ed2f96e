/*
 * Lays out the app's text and button views in windows of chosen sizes and checks their frames,
 * wrapping, icons and taps. Most tests follow one path: build a view, show it in a Window, then
 * look up nodes by type, text or identifier and compare them with numbers worked out from the
 * container. One font of 16 points is used throughout, so line counts can be judged from heights
 * that are multiples of 16.
 */
#include "ui/Buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "ui/TextX.h"

namespace yumbora {
namespace buttons_test {

using namespace platform::ui;
using testing_support::Window;

const Font kFont = Font::custom("Gilroy-Medium", 16);
const std::string kLong = "A rather long label that cannot possibly fit on one line of a narrow container";

TEST(TextX, UnderlineTakesTheTextColourAndLongTextWraps) {
  Window w({200, 400});
  const Color red = Color::hex(0xff0000);
  w.show(
      TextX{.text = kLong, .textColor = red, .alignment = TextAlignment::Center, .font = kFont, .showUnderLine = true});
  const Node* text = w.host.findType("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_LE(text->frame().width(), 200);
  // A line of this font takes at least 16 points, so 48 or more means the text has wrapped and was
  // not cut to one line.
  EXPECT_GE(text->frame().height(), 3 * 16);  // several lines, nothing cut
  const std::string dump = w.host.dump();
  EXPECT_NE(dump.find("underline"), std::string::npos) << dump;
  EXPECT_NE(dump.find("#FF0000"), std::string::npos) << dump;
  EXPECT_EQ(text->environment().multilineTextAlignment, TextAlignment::Center);
}

// The same string is laid out with and without kept parts, in a width that ends inside the second
// range. Loose text may break between "06:00" and "PM", while a kept range has to move to the next
// line whole, which leaves the first line ending at the comma.
TEST(TextX, ALineNeverBreaksInsideAPartKeptTogether) {
  const std::string hours = "05:00 PM - 11:00 PM, 06:00 PM - 10:00 PM";
  const std::vector<std::string> ranges = {"05:00 PM - 11:00 PM", "06:00 PM - 10:00 PM"};
  // Room for the first range and the next time's digits, not for its "PM".
  const double width = textWidth("05:00 PM - 11:00 PM, 06:00 P", kFont);
  struct Case {
    const char* name;
    std::vector<std::string> kept;
    std::string firstLine;
  };
  const Case cases[] = {{"loose", {}, "05:00 PM - 11:00 PM, 06:00"}, {"ranges kept", ranges, "05:00 PM - 11:00 PM,"}};
  for (const auto& c : cases) {
    Window w({width, 400});
    w.show(TextX{.text = hours, .textColor = colors::black, .font = kFont, .keptTogether = c.kept});
    const Node* text = w.host.findText(hours);
    ASSERT_NE(text, nullptr) << c.name;
    // The text's frame is as wide as its longest line, expected to be the first in both cases, so
    // the width shows where the break fell. The half point allows for rounding.
    EXPECT_NEAR(text->frame().width(), textWidth(c.firstLine, kFont), 0.5) << c.name;
    EXPECT_LT(text->frame().height(), 3 * 16) << c.name << ": two lines";
  }
}

// AnyView hides the concrete button type, so different buttons can share one table.
struct SizeCase {
  const char* name;
  AnyView view;
  Size container;
  Size expected;
};

// The window is exactly the container, so the size offered to each button is known. The two
// ButtonX rows differ by the image: with text, a height of 50 caps the button in an 80-point
// container, and with an image the same height has no effect.
TEST(Buttons, SizesInTheirContainers) {
  const std::vector<SizeCase> cases = {
      {"text button fills a tall container",
       ButtonTextX{.text = "Skip", .textColor = colors::black, .font = kFont},
       {300, 500},
       {300, 500}},
      {"text ButtonX is capped at its height",
       ButtonX{.text = "Continue", .textColor = colors::white, .font = kFont, .height = 50},
       {300, 80},
       {300, 50}},
      {"image ButtonX ignores its height",
       ButtonX{
           .text = "hidden", .textColor = colors::white, .font = kFont, .image = ImageResource{"icon20"}, .height = 50},
       {300, 80},
       {300, 80}},
      {"full-frame icon button fills its container",
       ButtonTextWithIconFullFrameX{.text = "Add card",
                                    .textColor = colors::white,
                                    .font = kFont,
                                    .icon = Image("icon20"),
                                    .backgroundColor = colors::blue},
       {300, 60},
       {300, 60}},
      {"rounded button is its size",
       RoundedButton{.imageName = {"icon20"}, .backgroundColor = colors::gray, .size = 42},
       {300, 300},
       {42, 42}},
  };
  for (const auto& c : cases) {
    Window w(c.container);
    // The identifier is put on the outside of the view, so one lookup finds the outer frame
    // whatever type the button is.
    w.show(c.view.accessibilityIdentifier("button"));
    EXPECT_EQ(w.frameOf("button").size, c.expected) << c.name;
  }
}

// When both are given, the image wins and the text is left out of the tree altogether, not just
// covered.
TEST(Buttons, ImageButtonXShowsNoText) {
  Window w({300, 80});
  w.show(ButtonX{
      .text = "hidden", .textColor = colors::white, .font = kFont, .image = ImageResource{"icon20"}, .height = 50});
  EXPECT_EQ(w.host.findText("hidden"), nullptr);
  EXPECT_NE(w.host.findType("Image"), nullptr);
}

TEST(Buttons, IconButtonHugsWhileFullFrameFills) {
  Window w({390, 200});
  w.show(AnyView(ButtonTextWithIconX{.text = "Reorder",
                                     .textColor = colors::white,
                                     .font = kFont,
                                     .icon = Image("icon20"),
                                     .backgroundColor = colors::blue})
             .accessibilityIdentifier("hug"));
  // Copied as a value, because the second show below replaces the content this frame came from.
  const Rect hug = w.frameOf("hug");
  EXPECT_LT(hug.width(), 200);
  EXPECT_EQ(hug.height(), 20);
  const Node* fill = w.host.findType("Rectangle");
  ASSERT_NE(fill, nullptr);
  // The background has to match the button's own frame, with no coloured area beyond what the icon
  // and text take.
  EXPECT_EQ(fill->frame(), hug);

  w.show(ButtonTextWithIconFullFrameX{.text = "Reorder",
                                      .textColor = colors::white,
                                      .font = kFont,
                                      .icon = Image("icon20"),
                                      .backgroundColor = colors::blue});
  EXPECT_EQ(w.host.findType("Rectangle")->frame().size, (Size{390, 200}));
  const Node* text = w.host.findText("Reorder");
  ASSERT_NE(text, nullptr);
  // With icon and text centred as a pair on 195, the text's middle moves right by half of what the
  // icon and its gap take. A shift of 14 therefore stands for 28 points of icon and gap.
  EXPECT_NEAR(text->frame().midX(), 195 + 14, 1) << "icon and text centred together";
}

TEST(Buttons, IconButtonsWithoutIconShowOneTruncatedLine) {
  for (bool fullFrame : {false, true}) {
    Window w({150, 100});
    // Both branches are wrapped in AnyView because the conditional operator needs one common type.
    const AnyView view =
        fullFrame ? AnyView(ButtonTextWithIconFullFrameX{
                        .text = kLong, .textColor = colors::white, .font = kFont, .backgroundColor = colors::blue})
                  : AnyView(ButtonTextWithIconX{
                        .text = kLong, .textColor = colors::white, .font = kFont, .backgroundColor = colors::blue});
    w.show(view);
    EXPECT_EQ(w.host.findType("Image"), nullptr);
    const Node* text = w.host.findType("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->frame().width(), 150);
    // The limit is 25.6 points, above one line of the 16-point font but below the 32 that two
    // lines need at the least.
    EXPECT_LT(text->frame().height(), 16 * 1.6) << "one line";
  }
}

// The button inside is 0.8 of the size, 42 * 0.8 = 33.6, while the image keeps its 50 points and
// is larger than both. The clip is centred in the default window: 174 + 21 = 195 and 401 + 21 =
// 422.
TEST(RoundedButton, IconFrameAndCorners) {
  Window w;
  w.show(RoundedButton{.imageName = {"icon50"}, .backgroundColor = colors::gray, .size = 42});
  EXPECT_EQ(w.host.findType("RoundedButton")->frame().size, (Size{42, 42}));
  EXPECT_EQ(w.host.findType("Button")->frame().size, (Size{33.6, 33.6}));
  EXPECT_EQ(w.host.findType("Image")->frame().size, (Size{50, 50})) << "own size, clipped by the corners";
  EXPECT_NE(w.host.dump().find("Clip (174, 401, 42, 42) radius=20"), std::string::npos) << w.host.dump();
}

TEST(Buttons, TapsCallTheActionOnceAndMissingActionsDoNothing) {
  // One counter serves the whole test and is never reset. The closures hold it by reference, so it
  // has to outlive the views.
  int taps = 0;
  auto count = [&taps] { ++taps; };
  const std::vector<AnyView> withAction = {
      ButtonTextX{.text = "a", .textColor = colors::black, .font = kFont, .action = count},
      ButtonX{.text = "b", .textColor = colors::black, .font = kFont, .height = 50, .action = count},
      ButtonTextWithIconX{
          .text = "c", .textColor = colors::black, .font = kFont, .backgroundColor = colors::blue, .action = count},
      ButtonTextWithIconFullFrameX{
          .text = "d", .textColor = colors::black, .font = kFont, .backgroundColor = colors::blue, .action = count},
      RoundedButton{.imageName = {"icon20"}, .backgroundColor = colors::gray, .size = 40, .buttonPressed = count}};
  for (std::size_t i = 0; i < withAction.size(); ++i) {
    Window w;
    w.show(withAction[i]);
    EXPECT_TRUE(w.host.tap(w.host.findType("Button")));
    // After button i the total must be i + 1, so both a missed tap and a double call are caught at
    // the button that caused them.
    EXPECT_EQ(taps, static_cast<int>(i + 1)) << i;
  }
  Window w;
  w.show(RoundedButton{.imageName = {"icon20"}, .backgroundColor = colors::gray, .size = 40});
  w.host.tap(w.host.findType("Button"));
  w.show(ButtonTextX{.text = "none", .textColor = colors::black, .font = kFont});
  w.host.tap(w.host.findType("Button"));
  // Still the five taps from the loop: the two buttons without an action took a tap without
  // failing and added nothing.
  EXPECT_EQ(taps, 5);
}

}  // namespace buttons_test
}  // namespace yumbora
