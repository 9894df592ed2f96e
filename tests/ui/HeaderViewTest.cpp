/*
 * Checks the header's look and behaviour for its different types: which buttons, band and
 * background are drawn, how titles fit, and which action a tap runs. Nodes are found by type,
 * text, identifier or image name, and colours are looked up in the host's dump. The last tests
 * show new headers in the same window, because a header keeps the inputs of its first appearance
 * unless it is made with followingTitle.
 */
#include "ui/HeaderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace header_view_test {

using namespace platform::ui;
using testing_support::Window;

// The action closures hold references to these counters, so tests declare them before the window
// that keeps the closures.
struct Calls {
  int back = 0, qr = 0, noti = 0;
};

struct LayoutCase {
  HeaderTypes type;
  const char* name;
  bool hasBack;
  bool hasRoundButtons;
  bool hasBand;
  bool hasBackground;
};

// Finds image nodes whose drawing description contains the name. It is a substring match, and
// nodes without a primitive are passed over before describe is called.
std::vector<Node*> images(const Window& w, const std::string& name) {
  return w.host.findAll([&name](const Node& n) {
    return n.typeName() == "Image" && n.primitive() && n.primitive()->describe(n).find(name) != std::string::npos;
  });
}

TEST(HeaderView, ATitleThatFitsTheRowStaysOnOneLine) {
  for (auto type : {HeaderTypes::normal, HeaderTypes::normalWithLiner, HeaderTypes::tabbarheader,
                    HeaderTypes::rightToLeft, HeaderTypes::center}) {
    Window w({390, 300});
    w.show(VStack({HeaderView(type, "Select Payment Method"), HeaderView(type, "Referral History"), Spacer()}));
    const Node* longer = w.host.findText("Select Payment Method");
    const Node* shorter = w.host.findText("Referral History");
    ASSERT_NE(longer, nullptr);
    ASSERT_NE(shorter, nullptr);
    // Equal heights show that the longer title takes no more lines than the shorter one. The limit
    // of 40 below also rules out both having wrapped, since two lines of 24-point text would be
    // taller.
    EXPECT_EQ(longer->frame().height(), shorter->frame().height()) << int(type);
    EXPECT_LT(longer->frame().height(), 40) << int(type) << ": one line of 24-point text";
  }
}

TEST(HeaderView, Layouts) {
  const std::vector<LayoutCase> cases = {
      {HeaderTypes::normal, "normal", true, false, false, true},
      {HeaderTypes::normalWithLiner, "normalWithLiner", true, false, true, true},
      {HeaderTypes::bottomLinder, "bottomLinder", true, false, true, true},
      {HeaderTypes::tabbarheader, "tabbarheader", false, true, true, true},
      {HeaderTypes::rightToLeft, "rightToLeft", true, false, false, true},
      {HeaderTypes::center, "center", true, false, false, false},
  };
  for (const auto& c : cases) {
    Calls calls;
    Window w({390, 300});
    w.show(VStack(
        {HeaderView(
             c.type, "Settings", [&calls] { ++calls.back; }, [&calls] { ++calls.qr; }, [&calls] { ++calls.noti; })
             .accessibilityIdentifier("header"),
         Spacer()}));
    // The first Frame node in the tree is taken as the header's outer frame. It extends 10 past
    // the 390 window on both sides, which gives a left edge of -10 and a width of 410.
    const Rect header = w.host.findType("Frame")->frame();
    EXPECT_EQ(header.minX(), -10) << c.name << ": reaches 10 beyond both sides";
    EXPECT_EQ(header.width(), 410) << c.name;
    EXPECT_NE(w.host.findText("Settings"), nullptr) << c.name;
    EXPECT_EQ(images(w, "ic_leftArrow").size(), c.hasBack ? 1u : 0u) << c.name;
    EXPECT_EQ(images(w, "ic_QR").size(), c.hasRoundButtons ? 1u : 0u) << c.name;
    EXPECT_EQ(images(w, "ic_notification").size(), c.hasRoundButtons ? 1u : 0u) << c.name;
    const std::string dump = w.host.dump();
    // Comparing the search result with the expected flag checks absence as well as presence: the
    // center type must have neither the band nor the white fill.
    EXPECT_EQ(dump.find("fill=#8E8E931A") != std::string::npos, c.hasBand) << c.name << "\n" << dump;
    EXPECT_EQ(dump.find("fill=#FFFFFF") != std::string::npos, c.hasBackground) << c.name;
    EXPECT_EQ(w.host.findIdentifier("header.back") != nullptr, c.hasBack) << c.name << ": automation finds Back";
    // Each button found is tapped once, so a counter ends at 1 if its button exists and at 0 if
    // not. For tabbarheader that means 0 for back and 1 for both qr and noti.
    for (Node* button : w.host.findAllType("Button")) w.host.tap(button);
    EXPECT_EQ(calls.back, c.hasBack ? 1 : 0) << c.name;
    if (c.hasBack) {
      // The second tap goes through the identifier and must reach the same action, taking the
      // count from 1 to 2.
      EXPECT_TRUE(w.host.tapIdentifier("header.back")) << c.name;
      EXPECT_EQ(calls.back, 2) << c.name;
    }
    EXPECT_EQ(calls.qr, c.hasRoundButtons ? 1 : 0) << c.name;
    EXPECT_EQ(calls.noti, c.hasRoundButtons ? 1 : 0) << c.name;
  }
}

TEST(HeaderView, BandIsTwelvePointsUnderTheRow) {
  Window w({390, 300});
  w.show(VStack({HeaderView(HeaderTypes::normalWithLiner, "Payment").accessibilityIdentifier("header"), Spacer()}));
  // The last rectangle in the tree is the row's fill and the first is the band. The band reaches
  // lower, so the difference between their bottom edges is the part that shows.
  const Node* fill = w.host.findAll([](const Node& n) { return n.typeName() == "Rectangle"; }).back();
  const Node* band = w.host.findAll([](const Node& n) { return n.typeName() == "Rectangle"; }).front();
  EXPECT_EQ(band->frame().maxY() - fill->frame().maxY(), 12);
}

TEST(HeaderView, CenterBackIsARoundedSquare) {
  Window w;
  w.show(HeaderView(HeaderTypes::center, "Verification Code"));
  const Node* button = w.host.findType("RoundedButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->frame().size, (Size{42, 42}));
  EXPECT_EQ(button->frame().minX(), 0) << "10 of its own padding against the -10 outer padding";
}

TEST(HeaderView, MissingBackActionStillDrawsTheArrow) {
  Window w;
  w.show(HeaderView(HeaderTypes::normal, "Receipt"));
  EXPECT_EQ(images(w, "ic_leftArrow").size(), 1u);
  // With no action given, the button must still accept a tap.
  EXPECT_TRUE(w.host.tap(w.host.findType("Button")));
}

TEST(HeaderView, LongTitleWrapsAndTheArrowStaysCentred) {
  Window w;
  w.show(HeaderView(HeaderTypes::normal, "A very long screen title that has to wrap onto a second line"));
  const Node* title = w.host.findType("Text");
  // 24 * 1.5 is 36, more than one line of this text needs, so a greater height means the title
  // wrapped. The arrow must then line up with the middle of the whole title, not with its first
  // line.
  EXPECT_GT(title->frame().height(), 24 * 1.5);
  const Node* arrow = images(w, "ic_leftArrow").front();
  EXPECT_NEAR(arrow->frame().midY(), title->frame().midY(), 0.5);
}

TEST(HeaderView, EmptyTitleKeepsTheButtons) {
  Window w;
  w.show(HeaderView(HeaderTypes::tabbarheader, ""));
  // An empty title must not take the row's two round buttons away with it.
  EXPECT_EQ(w.host.findAllType("RoundedButton").size(), 2u);
}

TEST(HeaderView, RebuildingWithNewInputsChangesNothingOnScreen) {
  Calls calls;
  Window w;
  w.show(HeaderView(HeaderTypes::normal, "First", [&calls] { ++calls.back; }));
  // The second header takes the place of the first in the same window, so the state already held
  // wins over the new type, title and closure. Adding 100 makes a call to the wrong closure easy
  // to tell from the expected 1.
  w.show(HeaderView(HeaderTypes::tabbarheader, "Second", [&calls] { calls.back += 100; }));
  EXPECT_NE(w.host.findText("First"), nullptr);
  EXPECT_EQ(w.host.findText("Second"), nullptr);
  EXPECT_TRUE(w.host.findAllType("RoundedButton").empty());
  w.host.tap(w.host.findType("Button"));
  EXPECT_EQ(calls.back, 1) << "the first closure is the one called";
}

TEST(HeaderView, AFollowingTitleShowsWhatEachRedrawGivesIt) {
  struct Case {
    const char* name;
    // Chooses how the header is made: true uses followingTitle, false the ordinary constructor,
    // which keeps the first title.
    bool following;
    std::vector<std::string> titles;
    const char* shown;
  } cases[] = {
      {"kept", false, {"Your Business Details", "Business Type"}, "Your Business Details"},
      {"followed", true, {"Your Business Details", "Business Type"}, "Business Type"},
      {"followed to empty", true, {"Business Type", ""}, ""},
      {"followed back", true, {"First", "Second", "First"}, "First"},
  };
  for (const auto& c : cases) {
    Calls calls;
    Window w;
    // The titles are shown one after another in one window, so each pass after the first is a
    // redraw of an existing header.
    for (const auto& title : c.titles)
      w.show(c.following ? HeaderView::followingTitle(HeaderTypes::normal, title, [&calls] { ++calls.back; })
                         : HeaderView(HeaderTypes::normal, title, [&calls] { ++calls.back; }));
    for (const auto& title : c.titles)
      if (!title.empty()) {
        // The comparison is by content, so a title that appears twice, like "First" in the last
        // case, is expected on screen both times. Empty titles are skipped, and the "followed to
        // empty" case is proved by "Business Type" being gone.
        EXPECT_EQ(w.host.findText(title) != nullptr, title == c.shown) << c.name << ": " << title;
      }
    EXPECT_TRUE(w.host.tapIdentifier("header.back")) << c.name;
    EXPECT_EQ(calls.back, 1) << c.name << ": the first closure is the one called";
  }
}

}  // namespace header_view_test
}  // namespace yumbora
