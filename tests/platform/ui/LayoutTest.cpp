/*
 * Checks how view trees are measured and placed: a test builds a small tree, shows it in a
 * TestHost of known size, then compares node frames, draw commands or recorded appearances with
 * figures worked out from the offer. Nodes are looked up by accessibility identifier, type or
 * text, so the identifiers in a tree have to match those in the checks. Scrolling tests show
 * first, scroll next and then read the frames again. Several tests are tables of cases, with a new
 * host for each case so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace {

// As a maximum length it lets a frame grow to whatever it is offered; where nothing is offered,
// the child's size is used instead.
constexpr double kLarge = kInfinity;

// A window with no safe area, so frames read in the offer's own coordinates.
struct Window {
  // The insets are zero, so the root is offered the whole window. Tests that need the safe area
  // build a TestHost directly.
  explicit Window(Size size = {390, 844}) : host(size, EdgeInsets{}) {}
  Rect show(const AnyView& view) {
    host.show(view);
    return host.tree().root()->frame();
  }
  // A missing identifier fails the test but still returns an empty Rect, so the remaining checks
  // run without following a null node.
  Rect frameOf(const std::string& identifier) {
    Node* n = host.findIdentifier(identifier);
    EXPECT_NE(n, nullptr) << identifier;
    return n ? n->frame() : Rect{};
  }
  TestHost host;
};

// A side given as nullopt is left to the offer, which the colour fills. The identifier goes on
// outside the frame, so a lookup gives the framed size.
AnyView box(const std::string& id, std::optional<double> w, std::optional<double> h) {
  return Color::rgb(0, 0, 1).frame(w, h).accessibilityIdentifier(id);
}

// Child i must carry the identifier made from the number i, because the test looks it up that way
// to compare it with widths[i].
struct ShareCase {
  const char* name;
  std::vector<AnyView> children;
  std::vector<double> widths;
};

// Twenty children that can all grow by 10: nineteen from nothing, then one from 100. Taken in their order, the
// small ones fill up first and the last takes its most; taken out of order, it would be offered an early
// share and stay at 100.
ShareCase equallyFlexibleChildrenInOrder() {
  // In the 300-point row the first child is offered 300 / 20 = 15 and takes 10, and so on; the
  // nineteen take 190 and leave 110 for the last. Asked first, the last would be offered 15 and
  // answer its minimum of 100.
  ShareCase c{"equally flexible children take their shares in their order", {}, {}};
  for (int i = 0; i < 19; ++i) {
    c.children.push_back(Color::rgb(1, 0, 0).frame({.maxWidth = 10}).accessibilityIdentifier(std::to_string(i)));
    c.widths.push_back(10);
  }
  c.children.push_back(Color::rgb(0, 1, 0).frame({.minWidth = 100, .maxWidth = 110}).accessibilityIdentifier("19"));
  c.widths.push_back(110);
  return c;
}

// A row offers each child an equal share of what is still free, starting with the least flexible.
// With a cap of 50 in a 300-point row, the capped child is offered 150 and takes 50, leaving 250
// for the colour. A higher layout priority is served before that, so its child takes all 300 and
// the plain colour gets 0.
TEST(StackLayout, HStackSharesSpaceLeastFlexibleFirst) {
  std::vector<ShareCase> cases = {
      {"equal colours split evenly",
       {Color::rgb(1, 0, 0).accessibilityIdentifier("0"), Color::rgb(0, 1, 0).accessibilityIdentifier("1"),
        Color::rgb(0, 0, 1).accessibilityIdentifier("2")},
       {100, 100, 100}},
      {"fixed frame keeps its width, the rest share",
       {box("0", 60, {}), Color::rgb(0, 1, 0).accessibilityIdentifier("1"),
        Color::rgb(0, 0, 1).accessibilityIdentifier("2")},
       {60, 120, 120}},
      {"a capped frame is placed before an unlimited colour",
       {Color::rgb(1, 0, 0).frame({.maxWidth = 50}).accessibilityIdentifier("0"),
        Color::rgb(0, 1, 0).accessibilityIdentifier("1")},
       {50, 250}},
      {"layout priority takes what it wants first",
       {Color::rgb(1, 0, 0).accessibilityIdentifier("0"),
        Color::rgb(0, 1, 0).frame({.minWidth = 10}).layoutPriority(1).accessibilityIdentifier("1")},
       {0, 300}},
      {"priority passes through a background",
       {Color::rgb(1, 0, 0).accessibilityIdentifier("0"), Color::rgb(0, 1, 0)
                                                              .frame({.minWidth = 10})
                                                              .layoutPriority(1)
                                                              .background(Color::rgb(0, 0, 0))
                                                              .accessibilityIdentifier("1")},
       {0, 300}},
      {"spacers share what fixed views leave",
       {box("0", 100, 10), Spacer().accessibilityIdentifier("1"), box("2", 100, 10)},
       {100, 100, 100}},
      equallyFlexibleChildrenInOrder(),
  };
  for (auto& c : cases) {
    Window w({300, 100});
    // Zero spacing makes the expected widths of a case add up to the full 300, with no gaps to
    // subtract.
    w.show(HStack({.spacing = 0}, c.children));
    for (std::size_t i = 0; i < c.widths.size(); ++i)
      EXPECT_DOUBLE_EQ(w.frameOf(std::to_string(i)).width(), c.widths[i]) << c.name << " child " << i;
  }
}

// Covers the default gap of a column, its leading alignment, and text competing with a colour for
// width.
TEST(StackLayout, DefaultSpacingAlignmentAndTextAgainstColour) {
  Window w({300, 100});
  w.show(VStack({.alignment = Leading}, {box("a", 50, 10), box("b", 80, 10)}));
  // The stack is 80 wide and centred in the window; its children align to its leading edge.
  EXPECT_EQ(w.frameOf("a"), (Rect{{110, 36}, {50, 10}}));
  // The column is 10 + 8 + 10 = 28 high, so in a 100-point window it starts at (100 - 28) / 2 =
  // 36. Its left edge is (300 - 80) / 2 = 110 for both boxes, though the first is only 50 wide.
  EXPECT_EQ(w.frameOf("b"), (Rect{{110, 36 + 10 + kDefaultStackSpacing}, {80, 10}}));

  // Text is less flexible than a colour, so it gets its ideal width and the colour the rest.
  w.show(HStack({.spacing = 0},
                {Text("Hi").accessibilityIdentifier("t"), Color::rgb(0, 0, 0).accessibilityIdentifier("c")}));
  // The colour's expected width comes from the measured text width, so the sum of 300 holds
  // whatever the font's metrics are.
  double textWidthNow = w.frameOf("t").width();
  EXPECT_NEAR(textWidthNow, platform::ui::textWidth("Hi", Font::body()), 0.01);
  EXPECT_DOUBLE_EQ(w.frameOf("c").width(), 300 - textWidthNow);
}

// titleRoomAtMost is read only when titleWidth is empty; otherwise the title is checked against
// its exact width.
struct BesideSpacerCase {
  const char* name;
  AnyView row;
  double rowWidth;
  // The title's expected width; nothing where the title must wrap inside what the row leaves it.
  std::optional<double> titleWidth;
  double titleRoomAtMost;
};

// A title beside a spacer is offered its ideal width before the spacer grows: it stays on one line where it
// fits and wraps only to what the other views and the spacer's minimum leave.
TEST(StackLayout, TextBesideASpacerTakesItsIdealWidthFirst) {
  const std::string title = "Sign in to place your order";
  // Has to be wider than the room in a 240-point row, or the cases that expect wrapping would test
  // nothing.
  const std::string longTitle = "Tell us about any allergies before you order from this restaurant today";
  auto titled = [](const std::string& t) { return Text(t).accessibilityIdentifier("title"); };
  // Measured with the body font, which the titles use by default, so the expectation follows the
  // font in use.
  const double ideal = platform::ui::textWidth(title, Font::body());
  // One gap lies between each pair of neighbours: a title and a spacer cost one, and a button
  // after them costs a second.
  const double gap = kDefaultStackSpacing;
  std::vector<BesideSpacerCase> cases = {
      {"title then spacer", HStack({titled(title), Spacer()}), 390, ideal, 390},
      {"spacer then title", HStack({Spacer(), titled(title)}), 390, ideal, 390},
      {"title, spacer and a close button", HStack({titled(title), Spacer(), Button("Close", [] {}).frame(44, 44)}), 390,
       ideal, 390},
      {"spacers either side", HStack({Spacer(), titled(title), Spacer()}), 390, ideal, 390},
      {"long title in a fixed-width row wraps to the row less the spacer's minimum",
       HStack({titled(longTitle), Spacer()}).frame(240, {}), 240, std::nullopt, 240 - gap - kDefaultSpacerMinLength},
      {"long title beside a button in a fixed-width row",
       HStack({titled(longTitle), Spacer(), box("button", 40, 40)}).frame(240, {}), 240, std::nullopt,
       240 - 40 - 2 * gap - kDefaultSpacerMinLength},
  };
  for (auto& c : cases) {
    Window w({390, 400});
    w.show(c.row);
    Rect text = w.frameOf("title");
    if (c.titleWidth) {
      EXPECT_NEAR(text.width(), *c.titleWidth, 0.01) << c.name;
      // A title shown alone in the same window gives the height of one line. An equal height
      // proves that the title did not wrap, which its width alone would not show.
      Window lone({390, 400});
      lone.show(titled(title));
      EXPECT_DOUBLE_EQ(text.height(), lone.frameOf("title").height()) << c.name << ": one line";
    } else {
      EXPECT_LE(text.width(), c.titleRoomAtMost + 0.01) << c.name;
      // Lines break between words, so the text may end short of its room; 60 points allow for
      // that. Half of any room above 120 points would still fall below the bound and fail.
      EXPECT_GT(text.width(), c.titleRoomAtMost - 60) << c.name << ": wraps to the room it has, not half of it";
    }
    // The row is centred in the 390-point window, so a 240-point row ends at 240 + 75 = 315, and
    // the title must not pass that edge.
    EXPECT_LE(text.maxX(), c.rowWidth + (390 - c.rowWidth) / 2 + 0.01) << c.name;
  }
}

// The offer becomes the window size, and expected is what the root view answers to it, which may
// be smaller than the window.
struct FrameCase {
  const char* name;
  AnyView view;
  Size offer;
  Size expected;
};

TEST(FrameLayout, FramesClampAndFill) {
  // Offered 80 points of height, the frame stops at its maximum of 50, while the unlimited width
  // takes all 390.
  AnyView buttonX = Text("Continue").padding().frame({.maxWidth = kLarge, .maxHeight = 50});
  AnyView buttonTextX = Text("Forgot password?").frame({.maxWidth = kLarge, .maxHeight = kLarge});
  // Padding adds to both sides of an axis: 16 on the horizontal edges makes 100 into 132, and -10
  // all round makes 100 by 50 into 80 by 30. In the divider case the two rows split 600 points
  // evenly, since the dividers can stretch although the boxes stay 40 high. In the fixed-width
  // case the first colour gets 600 - 100 = 500 points of height.
  std::vector<FrameCase> cases = {
      {"a 50-high text button offered 80 is 50 high and full width", buttonX, {390, 80}, {390, 50}},
      {"a text button with unlimited frame fills a tall container", buttonTextX, {390, 600}, {390, 600}},
      {"fixed frame answers its lengths whatever the child", Color::rgb(0, 0, 0).frame(30, 40), {390, 600}, {30, 40}},
      {"dividers in rows of a column run the height each row is given",
       VStack({.spacing = 0}, {HStack({.spacing = 0}, {box("a", 100, 40), Divider(), box("b", 100, 40)}),
                               HStack({.spacing = 0}, {box("c", 100, 40), Divider(), box("d", 100, 40)})}),
       {390, 600},
       {100 + kDividerThickness + 100, 600}},
      {"a frame of fixed width in a column takes the height left to it",
       VStack({.spacing = 0},
              {Color::rgb(0, 0, 0).frame(50, std::nullopt), Color::rgb(1, 0, 0).frame(std::nullopt, 100)}),
       {390, 600},
       {390, 600}},
      {"min frame raises a small child",
       Color::rgb(0, 0, 0).frame(10, 10).frame({.minWidth = 60, .minHeight = 20}),
       {390, 600},
       {60, 20}},
      {"a maximum smaller than the child wins",
       Color::rgb(0, 0, 0).frame(10, 80).frame({.maxHeight = 50}),
       {390, 600},
       {10, 50}},
      {"overlay keeps the primary's size",
       Color::rgb(0, 0, 0).frame(100, 50).overlay(Color::rgb(1, 0, 0).frame(300, 300)),
       {390, 600},
       {100, 50}},
      {"background keeps the primary's size",
       Text("A").frame(100, 50).background(Color::rgb(1, 0, 0).frame(300, 300)),
       {390, 600},
       {100, 50}},
      {"negative padding answers less than the child",
       Color::rgb(0, 0, 0).frame(100, 50).padding(-10),
       {390, 600},
       {80, 30}},
      {"padding on chosen edges", Color::rgb(0, 0, 0).frame(100, 50).padding(Horizontal, 16), {390, 600}, {132, 50}},
      {"offset does not change layout", Color::rgb(0, 0, 0).frame(100, 50).offset(30, 30), {390, 600}, {100, 50}},
  };
  for (auto& c : cases) {
    // Window and offer are the same size because the insets are zero, so the root is measured with
    // exactly the case's offer.
    TestHost host({c.offer.width, c.offer.height}, EdgeInsets{});
    host.show(c.view);
    EXPECT_EQ(host.tree().root()->frame().size, c.expected) << c.name;
  }
}

// Measures the root directly, since showing it in a window always offers definite lengths. Each
// axis is settled by itself: with 200 offered across and nothing down, the width fills to 200 and
// the height stays the child's 20.
TEST(FrameLayout, UnlimitedFrameUnderUnspecifiedProposalTakesTheChildsSize) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(Color::rgb(0, 0, 0).frame(40, 20).frame({.maxWidth = kLarge}));
  EXPECT_EQ(host.tree().root()->measure(ProposedSize::unspecified()), (Size{40, 20}));
  EXPECT_EQ(host.tree().root()->measure({200.0, std::nullopt}), (Size{200, 20}));
}

// The padded view is 80 by 30 and centred at (60, 85). Its child keeps 100 by 50 and starts 10
// points further up and left, at (50, 75), so it sticks out on every side.
TEST(FrameLayout, NegativePaddingDrawsTheChildBeyondItsFrame) {
  Window w({200, 200});
  w.show(box("child", 100, 50).padding(-10).accessibilityIdentifier("padded"));
  Rect padded = w.frameOf("padded"), child = w.frameOf("child");
  EXPECT_EQ(padded.size, (Size{80, 30}));
  EXPECT_EQ(child.origin, (Point{padded.minX() - 10, padded.minY() - 10}));
}

// A 20-point box in a frame that fills 100 points leaves 80 free on each axis: the start edge
// gives 0, the centre 40 and the end edge 80.
TEST(FrameLayout, AlignmentPlacesTheChild) {
  struct Case {
    Alignment alignment;
    Point origin;
  };
  for (auto c : {Case{alignment::topLeading, {0, 0}}, Case{alignment::center, {40, 40}},
                 Case{alignment::bottomTrailing, {80, 80}}, Case{alignment::leading, {0, 40}}}) {
    Window w({100, 100});
    w.show(box("c", 20, 20).frame({.maxWidth = kLarge, .maxHeight = kLarge, .alignment = c.alignment}));
    EXPECT_EQ(w.frameOf("c").origin, c.origin);
  }
}

// The safe area takes 47 points at the top and 34 at the bottom, and the colour takes 100, so the
// reader gets 844 - 181 = 663 points of height. It starts at 47 + 100 = 147 in window coordinates
// and at 0 in its own.
TEST(GeometryReaderLayout, ChildAtTopLeadingAndFramesInBothSpaces) {
  TestHost host;  // device window with its safe area
  GeometryProxy seen;
  host.show(VStack({.spacing = 0}, {Color::rgb(0, 0, 0).frame({}, 100), GeometryReader([&](const GeometryProxy& g) {
                                      // The proxy exists for the builder, so it is copied out here
                                      // to be checked once the layout is done.
                                      seen = g;
                                      return AnyView(box("inner", 20, 20));
                                    })}));
  EXPECT_EQ(seen.size, (Size{390, 844 - 47 - 34 - 100}));
  EXPECT_EQ(seen.frame(CoordinateSpace::Global), (Rect{{0, 147}, seen.size}));
  EXPECT_EQ(seen.frame(CoordinateSpace::Local), (Rect{{0, 0}, seen.size}));
  // The small box sits at the reader's top leading corner, where a stack would have centred it.
  EXPECT_EQ(host.findIdentifier("inner")->frame(), (Rect{{0, 147}, {20, 20}}));
}

// Ten rows and nine gaps of 8 make 1072 points of content in an 844-point view, which leaves 228
// points to scroll.
TEST(ScrollViewLayout, ContentHeightAndScrolling) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({ForEach(10, [](int i) {
              return box("row" + std::to_string(i), {}, 100);
            })}).accessibilityIdentifier("scroll"));
  Node* scroll = host.findType("ScrollView");
  ASSERT_NE(scroll, nullptr);
  auto state = ScrollViewImpl::scrollState(*scroll);
  EXPECT_DOUBLE_EQ(state.contentSize.height, 10 * 100 + 9 * kDefaultStackSpacing);
  EXPECT_EQ(scroll->frame().size, (Size{390, 844}));
  EXPECT_EQ(host.findIdentifier("row0")->frame().width(), 390);

  // The scroll starts at a row, not at the scroll view, and must still move the scroll view around
  // it. 150 is below the limit of 228, so the row moves by the full amount.
  EXPECT_TRUE(host.scroll(host.findIdentifier("row0"), {0, 150}));
  EXPECT_DOUBLE_EQ(host.findIdentifier("row0")->frame().minY(), -150);
  // Scrolling stops at the end of the content.
  host.scroll(scroll, {0, 10000});
  // The state is read again because the earlier one was taken before scrolling. Only the content
  // size, which scrolling leaves alone, is reused from it.
  EXPECT_DOUBLE_EQ(ScrollViewImpl::scrollState(*scroll).offset.y, state.contentSize.height - 844);
}

// A horizontal scroll view takes its height from its content but spans the width it is offered.
// The four tabs need 4 * 120 + 3 * 8 = 504 points, more than the 390 of the column, so the row is
// narrower than its content.
TEST(ScrollViewLayout, ASidewaysRowInAColumnIsAsTallAsItsContent) {
  auto row = [] {
    return ScrollView({.axes = ScrollAxes::Horizontal},
                      HStack({box("tab1", 120, 37), box("tab2", 120, 37), box("tab3", 120, 37), box("tab4", 120, 37)}))
        .accessibilityIdentifier("row");
  };
  auto list = [] { return ScrollView({box("rows", {}, 2000)}).accessibilityIdentifier("list"); };
  struct Case {
    const char* name;
    AnyView column;
    double rowHeight;
    // Empty for the column that has a spacer and no list, where looking up the list would fail.
    std::optional<double> listHeight;
  };
  // The list can give up height and the row cannot, so the list gets 844 - 37 = 807 points whether
  // it comes before or after the row.
  const Case cases[] = {
      {"above a list, which takes the rest", VStack({.spacing = 0}, {row(), list()}), 37, 844 - 37},
      {"above a spacer", VStack({.spacing = 0}, {row(), Spacer()}), 37, std::nullopt},
      {"below a list", VStack({.spacing = 0}, {list(), row()}), 37, 844 - 37},
  };
  for (const auto& c : cases) {
    Window w;
    w.show(c.column);
    EXPECT_DOUBLE_EQ(w.frameOf("row").height(), c.rowHeight) << c.name;
    EXPECT_DOUBLE_EQ(w.frameOf("row").width(), 390) << c.name << ": the row spans the column";
    if (c.listHeight) EXPECT_DOUBLE_EQ(w.frameOf("list").height(), *c.listHeight) << c.name;
  }
}

// Rows are left out of the display list by their distance from the visible area, with a margin of
// 100 points above and below.
TEST(ScrollViewLayout, RowsFarOutsideTheViewAreNotDrawn) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({ForEach(100, [](int i) { return box("row" + std::to_string(i), {}, 100); })}));
  // A row is one colour and so one fill command, which makes the number of fills the number of
  // rows drawn. The list is read anew at each call, so it reflects the latest scroll.
  auto fills = [&] {
    std::size_t n = 0;
    for (const auto& c : host.displayList().commands) n += std::holds_alternative<draw::Fill>(c);
    return n;
  };
  // Rows start every 108 points: those within 100 points of the 844-point view are drawn.
  EXPECT_EQ(fills(), 9u);
  // The drawn range is now 4900 to 5944. Row 45 (4860 to 4960) is the first to reach into it and
  // row 55, starting at 5940, the last, which makes 11 rows.
  host.scroll(host.findType("ScrollView"), {0, 5000});
  EXPECT_EQ(fills(), 11u);
}

// The content is 2000 points high in an 844-point view, so there is room to move and only the
// disabled flag can make scroll return false.
TEST(ScrollViewLayout, DisabledScrollingDoesNotMove) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({box("tall", {}, 2000)}).scrollDisabled(true));
  EXPECT_FALSE(host.scroll(host.findIdentifier("tall"), {0, 100}));
}

// Checks the height below, at and above the limit of ten lines: twelve lines must come out as high
// as ten.
TEST(TextFieldLayout, VerticalFieldGrowsToItsLineLimitThenStays) {
  std::string text;
  // The field reads and writes the local string through this binding, so a case can change the
  // content without building a new field.
  Binding<std::string> binding([&] { return text; }, [&](std::string v) { text = std::move(v); });
  auto field = TextField("Notes", binding, Axis::Vertical).lineLimit(10).accessibilityIdentifier("notes");
  double line = lineHeight(Font::body());
  // Lines stand apart by what two lines of text take beyond twice one line.
  double gap = textSize("Ag\nAg", Font::body()).height - 2 * line;
  // With no gap between lines, the expected heights would not show whether the field counts the
  // gaps.
  ASSERT_GT(gap, 0);
  struct Case {
    int lines;
    double height;
  };
  for (auto c :
       {Case{1, line}, Case{3, 3 * line + 2 * gap}, Case{10, 10 * line + 9 * gap}, Case{12, 10 * line + 9 * gap}}) {
    text.clear();
    // The newline goes before each line but the first, so n lines hold n - 1 breaks and no empty
    // line at the end.
    for (int i = 0; i < c.lines; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
    TestHost host({390, 844}, EdgeInsets{});
    host.show(VStack({field}));
    EXPECT_NEAR(host.findIdentifier("notes")->frame().height(), c.height, 0.01) << c.lines << " lines";
  }
}

// The limit is half the shorter side: 40 on a 100 by 30 shape becomes 15, while 10 fits and stays.
// 25 on a 50-point square is exactly the limit, and a negative radius becomes 0.
TEST(ShapeLayout, RoundedCornersAreClampedToHalfTheShorterSide) {
  struct Case {
    double radius;
    Size size;
    double drawn;
  };
  for (auto c : {Case{40, {100, 30}, 15}, Case{10, {100, 30}, 10}, Case{25, {50, 50}, 25}, Case{-5, {50, 50}, 0}}) {
    TestHost host({390, 844}, EdgeInsets{});
    host.show(RoundedRectangle(c.radius, CornerStyle::Continuous)
                  .fill(Color::rgb(1, 0, 0))
                  .frame(c.size.width, c.size.height));
    const auto& commands = host.displayList().commands;
    // Stops the test here if the count is wrong, because the next step takes the first command and
    // expects it to be a fill.
    ASSERT_EQ(commands.size(), 1u);
    const auto& fill = std::get<draw::Fill>(commands[0]);
    EXPECT_DOUBLE_EQ(fill.shape.cornerRadius, c.drawn) << c.radius;
    EXPECT_EQ(fill.shape.cornerStyle, CornerStyle::Continuous);
  }
}

// Inside the safe area the height is 844 - 47 - 34 = 763 from y = 47. Ignoring the top edge alone
// adds 47, giving 810 from y = 0, and the bottom inset still holds.
TEST(SafeAreaLayout, RootSitsInsideTheSafeAreaAndIgnoringGrowsToTheEdges) {
  TestHost host;
  host.show(ZStack({Color::rgb(1, 1, 1).accessibilityIdentifier("inside"),
                    Color::rgb(0, 0, 0).accessibilityIdentifier("full").ignoresSafeArea(),
                    Color::rgb(0, 0, 0).accessibilityIdentifier("top").ignoresSafeArea(Top)}));
  EXPECT_EQ(host.findIdentifier("inside")->frame(), (Rect{{0, 47}, {390, 763}}));
  EXPECT_EQ(host.findIdentifier("full")->frame(), (Rect{{0, 0}, {390, 844}}));
  EXPECT_EQ(host.findIdentifier("top")->frame(), (Rect{{0, 0}, {390, 810}}));
}

// The spacing of 10 lies between rows; the columns keep the default gap of 8. Each column is (300
// - 16) / 3, about 94.67 wide. Item 4 is the second in the second row, so it starts one column and
// one gap across and 40 + 10 = 50 points down.
TEST(GridLayout, FlexibleColumnsShareTheWidth) {
  Window w({300, 600});
  std::vector<GridItem> columns(3, GridItem::flexible());
  w.show(LazyVGrid(columns, {.spacing = 10}, {ForEach(5, [](int i) { return box(std::to_string(i), {}, 40); })}));
  double column = (300 - 2 * kDefaultStackSpacing) / 3;
  EXPECT_NEAR(w.frameOf("0").width(), column, 1e-9);
  EXPECT_NEAR(w.frameOf("4").minX(), column + kDefaultStackSpacing, 1e-9);
  EXPECT_NEAR(w.frameOf("4").minY() - w.frameOf("0").minY(), 50, 1e-9);
}

// Without pinning, the header would scroll to -500. It stays at 0, while the rows move as usual
// from 40 to -460, as the header keeps its place in the content.
TEST(PinnedHeaders, HeaderSticksToTheTopWhileItsSectionScrolls) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({LazyVStack({.spacing = 0, .pinnedViews = PinnedViews::SectionHeaders},
                                   {Section({box("rows", {}, 2000)}, box("header", {}, 40))})}));
  host.scroll(host.findIdentifier("rows"), {0, 500});
  EXPECT_DOUBLE_EQ(host.findIdentifier("header")->frame().minY(), 0);
  EXPECT_DOUBLE_EQ(host.findIdentifier("rows")->frame().minY(), 40 - 500);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// A plain column reports all its rows as appeared at once, a lazy one only those that have come
// into view.
TEST(LazyStacks, RowsAppearWhenTheyComeIntoView) {
  // Held by shared pointer because the views keep their callbacks, and both hosts record into the
  // same list.
  auto appeared = std::make_shared<std::vector<int>>();
  auto rows = [appeared](bool lazy) {
    auto content = ForEach(50, [appeared](int i) {
      return Color::rgb(0, 0, 0).frame({}, 100).onAppear([appeared, i] { appeared->push_back(i); });
    });
    return ScrollView({lazy ? LazyVStack({}, {content}) : VStack({content})});
  };
  TestHost eager({390, 844}, EdgeInsets{});
  eager.show(rows(false));
  EXPECT_EQ(appeared->size(), 50u);

  // Drops what the eager column recorded, so that the counts below belong to the lazy one.
  appeared->clear();
  TestHost lazy({390, 844}, EdgeInsets{});
  lazy.show(rows(true));
  // Rows start every 108 points; those starting before 844 are visible.
  EXPECT_EQ(*appeared, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The visible area now ends at 1344. Row 12 starts at 1296 and row 13 at 1404, so five more rows
  // appear, 13 in all.
  lazy.scroll(lazy.findType("ScrollView"), {0, 500});
  EXPECT_EQ(appeared->size(), 13u);
  EXPECT_EQ(appeared->back(), 12);
}

// A catalogue that knows a few image sizes.
struct SizedImages final : AssetCatalog {
  // An unknown name gives no size, and the image is then laid out as 0 by 0.
  std::optional<Size> imageSize(const ImageSource& s) const override {
    if (s.name == "square") return Size{40, 40};
    if (s.name == "wide") return Size{200, 100};
    return std::nullopt;
  }
  std::optional<Color> color(const std::string&) const override { return std::nullopt; }
};

TEST(ImageLayout, OwnSizeResizableFitAndFill) {
  // The catalogue is installed for the process, not for one host, so the last line removes it
  // again. Checks that end the test early would leave it in place for later tests.
  AssetCatalog::install(std::make_shared<SizedImages>());
  struct Case {
    const char* name;
    AnyView view;
    Size expected;
  };
  std::vector<Case> cases = {
      {"own size whatever is offered", Image("square").frame(300, 300).accessibilityIdentifier("x"), {300, 300}},
      {"resizable takes the offer", Image("square").resizable().frame(120, 60), {120, 60}},
      {"fit keeps the aspect inside the offer", Image("wide").resizable().scaledToFit().frame(100, 100), {100, 100}},
      {"unknown image has no size", Image("missing").fixedSize(), {0, 0}},
  };
  // The root here is the outermost view, so a case with a frame checks that frame and not the
  // image within it. The image's own size is read by type further down.
  for (auto& c : cases) {
    TestHost host({390, 844}, EdgeInsets{});
    host.show(c.view);
    EXPECT_EQ(host.tree().root()->frame().size, c.expected) << c.name;
  }
  TestHost host({390, 844}, EdgeInsets{});
  host.show(Image("square").frame(300, 300));
  EXPECT_EQ(host.findType("Image")->frame().size, (Size{40, 40}));
  host.show(Image("wide").resizable().scaledToFit().frame(100, 100));
  // Fitting 200 by 100 into 100 by 100 uses the smaller scale, 0.5, giving 100 by 50. Filling uses
  // the larger, 1, giving 200 by 100, which runs past the frame.
  EXPECT_EQ(host.findType("Image")->frame().size, (Size{100, 50}));
  host.show(Image("wide").resizable().scaledToFill().frame(100, 100));
  EXPECT_EQ(host.findType("Image")->frame().size, (Size{200, 100}));
  AssetCatalog::install(nullptr);
}

// The text ignores the 50 points offered and keeps its one-line width, yet the frame around it
// still answers 50 by 30, so the overflow does not affect the layout outside.
TEST(FixedSizeLayout, TextKeepsItsIdealWidthBeyondTheOffer) {
  TestHost host({390, 844}, EdgeInsets{});
  const std::string line = "A line that is much wider than its frame";
  host.show(Text(line).fixedSize().frame(50, 30));
  Node* text = host.findText(line);
  EXPECT_NEAR(text->frame().width(), textWidth(line, Font::body()), 0.01);
  EXPECT_EQ(host.tree().root()->frame().size, (Size{50, 30}));
}

}  // namespace
}  // namespace platform::ui
