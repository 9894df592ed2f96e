/*
 * Drags sheets by simulated touches and checks where they come to rest. The helpers find the
 * sheet's frame and start a drag just inside its top edge; the tests compare the frame, the bound
 * state and the dismissal log before and after. They cover closing, refusing to close, moving
 * between detents, and the selection binding, which works both ways: a drag writes it, and the
 * owner can set it to move the sheet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/Presentations.h"

// Dragging a sheet: down past its smallest detent closes it, between detents it settles where let go.
namespace platform::ui {
namespace presentation_sheet_drag_test {

using Log = std::vector<std::string>;

struct DragScreen : View<DragScreen> {
  DragScreen(std::shared_ptr<Log> l, SheetOptions o) : log(std::move(l)), options(std::move(o)) {}
  std::shared_ptr<Log> log;
  SheetOptions options;
  State<bool> shown{false};
  AnyView body() const {
    // The options are copied because the body is const. An onDismiss passed in by the caller is
    // replaced by the logging one.
    auto opts = options;
    auto l = log;
    opts.onDismiss = [l] { l->push_back("dismissed"); };
    // The text repeats the bound flag, so a test can tell a sheet that has closed properly from
    // one that has merely gone from the screen.
    return VStack({Button("Open", [s = shown] { s.set(true); }), Text(shown.get() ? "flag on" : "flag off")})
        .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
        .sheet(
            shown.binding(),
            [] {
              return AnyView(VStack({Text("Sheet body"), Spacer()}));
            },
            opts);
  }
};

Rect sheetFrame(TestHost& host) {
  Node* shown = host.findType("Presentation");
  // With no sheet this is an empty Rect of height 0, so a height check fails instead of reading
  // through a null node.
  return shown ? shown->frame() : Rect{};
}

// Drags from 20 points into the sheet by `distance` points (down when positive).
bool dragSheet(TestHost& host, double distance) {
  Rect frame = sheetFrame(host);
  Point from{frame.midX(), frame.minY() + 20};
  // Passes on the host's answer, which tells whether a sheet took the drag, not whether it closed.
  return host.drag(from, {from.x, from.y + distance});
}

// With a sheet 300 points high, 60 points down is too little to close it and 200 is enough, so the
// threshold lies between the two.
TEST(SheetDrag, ADownwardDragPastTheThresholdClosesUnlessDismissalIsDisabled) {
  struct Case {
    const char* name;
    double distance;
    bool disabled;
    bool closes;
  } cases[] = {
      {"short drag springs back", 60, false, false},
      {"long drag closes", 200, false, true},
      {"refused when disabled", 200, true, false},
      {"upward drag keeps it", -200, false, false},
  };
  for (const auto& c : cases) {
    auto log = std::make_shared<Log>();
    TestHost host{
        AnyView(DragScreen(log, {.detents = {Detent::height(300)}, .interactiveDismissDisabled = c.disabled}))};
    host.tapText("Open");
    ASSERT_EQ(sheetFrame(host).height(), 300) << c.name;
    // True for all four cases: a sheet that refuses to close, or is pulled upwards, still takes
    // the drag.
    EXPECT_TRUE(dragSheet(host, c.distance)) << c.name;
    EXPECT_EQ(host.findText("Sheet body") == nullptr, c.closes) << c.name;
    EXPECT_EQ(host.findText("flag off") != nullptr, c.closes) << c.name;
    EXPECT_EQ(*log, c.closes ? Log{"dismissed"} : Log{}) << c.name;
    // A sheet that stays must return to its full 300 points and not rest where the finger left it.
    // A closed one has no frame to compare.
    if (!c.closes) {
      EXPECT_EQ(sheetFrame(host).height(), 300) << c.name;
    }
  }
}

TEST(SheetDrag, CoversAndWhatIsUnderASheetDoNotFollowTheDrag) {
  struct Screen : View<Screen> {
    State<bool> shown{false};
    AnyView body() const {
      return Button("Open", [s = shown] { s.set(true); }).fullScreenCover(shown.binding(), [] {
        return AnyView(Text("Cover body"));
      });
    }
  };
  TestHost host{AnyView(Screen{})};
  // Before anything is presented, the drag finds nothing to move.
  EXPECT_FALSE(host.drag({100, 100}, {100, 500})) << "no sheet";
  host.tapText("Open");
  // The cover is now up, and 600 points down still neither moves nor closes it.
  EXPECT_FALSE(host.drag({100, 100}, {100, 700}));
  EXPECT_NE(host.findText("Cover body"), nullptr);
}

TEST(SheetDrag, DraggingBetweenDetentsUpdatesTheSelection) {
  struct Screen : View<Screen> {
    // Starts as true, so the sheet is on screen as soon as the host is built and needs no tap.
    State<bool> shown{true};
    State<Detent> detent{Detent::medium()};
    AnyView body() const {
      // Spells out the bound detent. A value that is neither of the two offered would show as "?".
      std::string name = detent.get() == Detent::large() ? "large" : detent.get() == Detent::medium() ? "medium" : "?";
      return VStack({Text("Resting " + name), Button("Make large", [d = detent] { d.set(Detent::large()); })})
          .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
          .sheet(shown.binding(),
                 [] {
                   return AnyView(VStack({Text("Sheet body"), Spacer()}));
                 },
                 {.detents = {Detent::medium(), Detent::large()}, .selection = detent.binding()});
    }
  };
  TestHost host{AnyView(Screen{})};
  // Both heights are worked out from the device's size, so the distances below stay in proportion
  // on any screen.
  const double medium = kDeviceHeight / 2, large = Detent::large().resolve(kDeviceHeight, kSafeAreaTop);
  EXPECT_EQ(sheetFrame(host).height(), medium);

  // Up most of the way to the large detent: it settles there and says so.
  EXPECT_TRUE(dragSheet(host, -(large - medium) * 0.7));
  // If the gap between the detents were 400 points, the drag would cover 280 and stop 120 short of
  // large, so large is the nearer one.
  EXPECT_EQ(sheetFrame(host).height(), large);
  EXPECT_NE(host.findText("Resting large"), nullptr);
  // A little way down it springs back; far enough it goes back to medium.
  dragSheet(host, 50);
  // Large is not the smallest detent, but 50 points is too small a part of the gap to leave it.
  EXPECT_EQ(sheetFrame(host).height(), large);
  dragSheet(host, (large - medium) * 0.8);
  // Taking the same gap of 400, the drag goes down 320 and ends 80 above medium, which is then the
  // nearer one.
  EXPECT_EQ(sheetFrame(host).height(), medium);
  EXPECT_NE(host.findText("Resting medium"), nullptr);
  // Down from medium past the threshold closes it.
  dragSheet(host, 300);
  // Medium is the smallest detent offered, so there is nothing lower to settle at.
  EXPECT_EQ(host.findText("Sheet body"), nullptr);
}

TEST(SheetDrag, TheSheetFollowsItsSelectionSetByTheOwner) {
  struct Screen : View<Screen> {
    // Here the owner moves the sheet by setting the state; no drag takes place in this test.
    State<Detent> detent{Detent::height(200)};
    State<bool> shown{true};
    AnyView body() const {
      return VStack({Button("Grow", [d = detent] { d.set(Detent::large()); }),
                     Button("Unknown", [d = detent] { d.set(Detent::fraction(0.9)); })})
          .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
          .sheet(shown.binding(), [] { return AnyView(Text("Sheet body")); },
                 {.detents = {Detent::height(200), Detent::large()}, .selection = detent.binding()});
    }
  };
  TestHost host{AnyView(Screen{})};
  EXPECT_EQ(sheetFrame(host).height(), 200);
  // A detent the sheet does not offer leaves it where it rests.
  ASSERT_TRUE(host.tapText("Unknown"));
  // The state now holds the 0.9 fraction while the sheet stays at 200.
  EXPECT_EQ(sheetFrame(host).height(), 200);
  ASSERT_TRUE(host.tapText("Grow"));
  // The unknown value did not break the link: the next offered detent moves the sheet as usual.
  EXPECT_EQ(sheetFrame(host).height(), Detent::large().resolve(kDeviceHeight, kSafeAreaTop));
}

}  // namespace presentation_sheet_drag_test
}  // namespace platform::ui
