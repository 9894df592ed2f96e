/*
 * Checks which control answers a tap placed near a small one. A case names a view, a point given
 * relative to a control's frame, and the names expected in the shared list that the controls'
 * actions append to. The table test lays a view out in its own host, prepares it if the case asks
 * for that, taps once and compares the list. A second test checks that a tap on a field beside a
 * small control focuses the field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace tap_target_test {

// Names in the order their actions ran. A test clears the list before it taps, or names from an
// earlier case would remain.
std::vector<std::string> tapped;

AnyView control(const std::string& id, double width, double height) {
  return Button(AnyView(Color::white(0.5)).frame(width, height), [id] { tapped.push_back(id); })
      .accessibilityIdentifier(id);
}

AnyView small(const std::string& id) { return control(id, 20, 20); }

// A missing control is recorded as a failure and gives an empty frame: ASSERT cannot be used in a
// function that returns a value.
Rect frameOf(TestHost& host, const std::string& id) {
  const Node* node = host.findIdentifier(id);
  EXPECT_NE(node, nullptr) << id;
  return node ? node->drawnFrame() : Rect{};
}

// Where the tap goes, from a control's frame.
struct Place {
  std::string id;
  // From the frame's right edge (a positive gap) or left edge (negative), along its middle.
  double gap;
};

// On a frame from 100 to 120, a gap of 10 gives x 130 and -6 gives 94; zero is the right edge
// itself.
Point at(TestHost& host, const Place& place) {
  const Rect f = frameOf(host, place.id);
  return {place.gap >= 0 ? f.maxX() + place.gap : f.minX() + place.gap, f.midY()};
}

struct Case {
  const char* name;
  AnyView view;
  Place place;
  std::vector<std::string> expected;
  std::function<void(TestHost&)> before = nullptr;
};

TEST(TapTarget, ASmallControlAnswersAroundItWhereNoOtherControlOrCoverTakesTheTap) {
  const AnyView neighbours = HStack({.spacing = 8}, {small("first"), small("second")});
  const AnyView card = HStack({.spacing = 0}, {Text("Margherita").frame(160, 40), small("like")})
                           .padding(12)
                           .background(Color::white(1))
                           .onTapGesture([] { tapped.push_back("card"); });
  // Twenty rows of 40 put the small control at 800, below the 300 shown. Scrolled by 600 it lies
  // at 200, in view, and the rows after it leave enough content for that scroll.
  std::vector<AnyView> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame(200, 40));
  rows.push_back(small("more"));
  for (int i = 0; i < 20; ++i) rows.push_back(Text("After " + std::to_string(i)).frame(200, 40));
  const AnyView scrolled = ScrollView(VStack({.spacing = 0}, rows)).frame(FrameOptions{.height = 300});
  // A 20 pt control reaches 22 from its centre, so 12 past its edge: a gap of 10 is 20 from the
  // centre and answers, 13 is 23 and does not. Between neighbours 8 apart, a gap of 3 leaves 5 to
  // the other.
  std::vector<Case> cases = {
      {"beside a small control", small("close"), {"close", 10}, {"close"}},
      {"beyond half of 44 pt from its centre", small("close"), {"close", 13}, {}},
      {"between two neighbours, the nearer answers", neighbours, {"first", 3}, {"first"}},
      {"between two neighbours, from the other side", neighbours, {"second", -3}, {"second"}},
      {"a neighbour's own frame keeps its taps",
       HStack({.spacing = 0}, {small("heart"), control("order", 120, 44)}),
       {"heart", 4},
       {"order"}},
      {"inside a tappable card, the small control nearer takes the tap", card, {"like", -6}, {"like"}},
      {"inside a tappable card, far from the small control the card takes it", card, {"like", -60}, {"card"}},
      {"a cover drawn over its side takes the tap",
       small("close").overlay(AnyView(Color::white(1)).frame(40, 44).offset(30, 0)),
       {"close", 6},
       {}},
      {"a disabled control answers nothing around it", small("close").disabled(true), {"close", 6}, {}},
      {"a disabled neighbour's frame still keeps the taps on it",
       HStack({.spacing = 0}, {small("heart"), control("order", 120, 44).disabled(true)}),
       {"heart", 4},
       {}},
      {"the clip of what holds it keeps its area inside",
       HStack({.spacing = 0}, {Spacer(), small("close")}).frame(120, 40).clipped(),
       {"close", 6},
       {}},
      {"its own rounded outline does not cut its area",
       small("close").frame(30, 30).background(Color::white(0.9)).clipShape(Circle()),
       {"close", 8},
       {"close"}},
      {"beside a field, the field takes the tap",
       HStack({.spacing = 0}, {TextField("Password", Binding<std::string>::constant("")).frame(160, 40), small("eye")}),
       {"eye", -6},
       {}},
      {"scrolled, its area moves with it",
       scrolled,
       {"more", 10},
       {"more"},
       [](TestHost& host) {
         host.scroll(host.findText("Row 0"), {0, 600});
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    tapped.clear();
    // The padding leaves room for taps beside the view's own frame.
    TestHost host(VStack({c.view, Spacer()}).padding(60));
    // Must come before the frame is read below, since scrolling moves the control the tap is
    // placed from.
    if (c.before) c.before(host);
    host.tap(at(host, c.place));
    EXPECT_EQ(tapped, c.expected);
  }
}

// The field takes the focus rather than the small control beside it.
TEST(TapTarget, ATapOnAFieldBesideASmallControlFocusesTheField) {
  TestHost host(
      VStack({HStack({.spacing = 0},
                     {TextField("Password", Binding<std::string>::constant("")).frame(160, 40), small("eye")}),
              Spacer()})
          .padding(60));
  tapped.clear();
  // This point is inside the field's frame and also within 12 of the small control's edge, so both
  // are near enough to claim it.
  host.tap(at(host, {"eye", -6}));
  EXPECT_TRUE(tapped.empty());
  EXPECT_NE(host.focusedField(), nullptr);
}

}  // namespace tap_target_test
}  // namespace platform::ui
