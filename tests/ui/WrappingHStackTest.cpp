/*
 * Checks the wrapping layout on two levels. Line breaking, the height rule and width measuring are
 * called directly on plain numbers and single views; the placement tests show the layout in a
 * Window, settle its host and read frames back by accessibility identifier. The two levels meet in
 * how a NewLine is measured: its width is infinite, and that is the form in which the
 * line-breaking cases pass a break. Tagged blocks are 20 high, so a height tells the rows and the
 * gaps between them.
 */
#include "ui/WrappingHStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace wrapping_h_stack_test {

using namespace platform::ui;
using testing_support::Window;
using Spacing = WrappingHStack::Spacing;

// Compared exactly, so no item in these tables can have a width of -1; other negative widths, such
// as -5, stay ordinary items.
constexpr double kBreak = -1;  // a NewLine in the width lists below

std::vector<ViewType> itemsFor(const std::vector<double>& widths) {
  std::vector<ViewType> items;
  for (double w : widths)
    items.push_back(w == kBreak ? ViewType::of(NewLine()) : ViewType::of(Color(colors::blue).frame(w, 10)));
  return items;
}

struct BreakCase {
  const char* name;
  std::vector<double> widths;
  double width;
  double spacing;
  // Indices into `widths` of the item that opens each line. A break counts as an item, so it takes
  // an index too.
  std::vector<std::size_t> starts;
};

// The gap decides the close cases: 40 + 10 + 50 is exactly 100 and shares a line, while a width of
// 99 starts a second line at index 1. For {45, 0, 45} the total is also 100 with one gap; a second
// gap for the item without width would make 110 and break. Three items of 30 with gaps of 5 make
// 100 only if no gap follows the last.
TEST(WrappingHStack, LineBreaking) {
  const double nan = std::nan("");
  const std::vector<BreakCase> cases = {
      {"no items", {}, 100, 10, {}},
      {"only items without width", {0, -5, nan}, 100, 10, {}},
      {"exact fit shares a line", {40, 50}, 100, 10, {0}},
      {"one point short breaks", {40, 50}, 99, 10, {0, 1}},
      {"wide item stands alone", {30, 150, 30}, 100, 10, {0, 1, 2}},
      {"forced break gives three lines", {30, kBreak, 30}, 100, 10, {0, 1, 2}},
      {"two breaks give a line each", {30, kBreak, kBreak, 30}, 100, 10, {0, 1, 2, 3}},
      {"leading break", {kBreak, 30}, 100, 10, {0, 1}},
      {"zero width before the first belongs to no line", {0, 30, 0, 30}, 100, 10, {1}},
      {"zero width adds no gap", {45, 0, 45}, 100, 10, {0}},
      {"gap counts between items only", {30, 30, 30}, 100, 5, {0}},
  };
  for (const auto& c : cases) {
    std::vector<double> widths;
    // The function is given measured widths, and a NewLine measures as infinity, so the marker is
    // translated before the call.
    for (double w : c.widths) widths.push_back(w == kBreak ? kInfinity : w);
    EXPECT_EQ(WrappingHStack::firstItemOfEachLine(itemsFor(c.widths), widths, c.width, c.spacing), c.starts) << c.name;
  }
}

// A reported height replaces the current one only when they differ by more than one point, in
// either direction: from 40, a report of 39 is dropped and 38.5 is taken.
TEST(WrappingHStack, HeightIgnoresChangesOfOnePointOrLess) {
  struct Case {
    double current, reported, kept;
  };
  for (auto c :
       {Case{0, 0.5, 0}, Case{0, 1, 0}, Case{0, 1.5, 1.5}, Case{40, 39, 40}, Case{40, 38.5, 38.5}, Case{40, 0, 0}}) {
    EXPECT_EQ(WrappingHStack::heightAfterReport(c.current, c.reported), c.kept) << c.current << " " << c.reported;
  }
}

TEST(WrappingHStack, ItemsAreMeasuredAtTheirOwnWidthOnce) {
  EXPECT_EQ(measuredWidth(ViewType::of(Color(colors::red).frame(42, 10))), 42);
  EXPECT_EQ(measuredWidth(ViewType::of(NewLine())), kInfinity);
  const Font font = Font::custom("Gilroy-Medium", 14);
  EXPECT_NEAR(measuredWidth(ViewType::of(Text("Vegan").font(font))), textWidth("Vegan", font), 0.01);
  // A NewLine with a modifier is an ordinary item.
  EXPECT_EQ(ViewType::of(NewLine().padding(0)).kind, ViewType::Kind::Any);

  // Counts the runs of the measuring function: the second widths() must answer from the kept
  // result, so the count stays at 1.
  int calls = 0;
  ContentManager manager({}, [&calls] {
    ++calls;
    return std::vector<double>{1, 2};
  });
  EXPECT_EQ(manager.widths(), (std::vector<double>{1, 2}));
  manager.widths();
  EXPECT_EQ(calls, 1);
}

// The identifier is what frameOf looks up later, so ids must differ within one window.
AnyView tag(const std::string& id, double width) {
  return Color(colors::blue).frame(width, 20).accessibilityIdentifier(id);
}

std::vector<int> indices(std::size_t count) {
  std::vector<int> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<int>(i));
  return out;
}

struct PlaceCase {
  const char* name;
  StackAlignment alignment;
  Spacing spacing;
  std::vector<double> widths;
  // Relative to the top left corner of the layout, not of the window.
  std::vector<Rect> frames;
  double height;
};

// The window is 110 wide. In the constant cases 40 + 10 + 50 = 100 fits and 60 moves to a second
// row, so the height is 20 + 5 + 20 = 45; trailing alignment shifts the first row by the 10 left
// over. In the dynamic case the two items of 30 are pushed 110 - 60 = 50 apart. With borders, the
// free 110 - 85 = 25 is split into three gaps of 25/3, which puts the second item at 50/3 + 40.
TEST(WrappingHStack, PlacesRowsAndTakesTheirHeight) {
  const std::vector<PlaceCase> cases = {
      {"constant, leading",
       Leading,
       Spacing::constant(10),
       {40, 50, 60},
       {{{0, 0}, {40, 20}}, {{50, 0}, {50, 20}}, {{0, 25}, {60, 20}}},
       45},
      {"constant, trailing",
       Trailing,
       Spacing::constant(10),
       {40, 50, 60},
       {{{10, 0}, {40, 20}}, {{60, 0}, {50, 20}}, {{50, 25}, {60, 20}}},
       45},
      {"dynamic, trailing: two items at both edges, one item at the trailing edge",
       Trailing,
       Spacing::dynamic(5),
       {30, 30, 80},
       {{{0, 0}, {30, 20}}, {{80, 0}, {30, 20}}, {{30, 25}, {80, 20}}},
       45},
      {"dynamic including borders: gaps at both edges too",
       Leading,
       Spacing::dynamicIncludingBorders(5),
       {40, 45},
       {{{25.0 / 3, 0}, {40, 20}}, {{50.0 / 3 + 40, 0}, {45, 20}}},
       20},
  };
  for (const auto& c : cases) {
    Window w({110, 400});
    const auto widths = c.widths;
    w.show(VStack(
        {.spacing = 0},
        {WrappingHStack::collection(
             std::vector<int>{0, 1, 2}.size() == widths.size() ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1},
             c.alignment, c.spacing, 5, [widths](int i) { return tag(std::to_string(i), widths[i]); })
             .accessibilityIdentifier("flow"),
         Spacer()}));
    w.host.settle();
    const Rect flow = w.frameOf("flow");
    EXPECT_EQ(flow.height(), c.height) << c.name;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      Rect f = w.frameOf(std::to_string(i));
      f.origin.x -= flow.minX();
      f.origin.y -= flow.minY();
      // The positions with borders are thirds, which a double can't hold exactly, hence the
      // tolerance; sizes are whole numbers and compared exactly.
      EXPECT_NEAR(f.minX(), c.frames[i].minX(), 1e-9) << c.name << " item " << i;
      EXPECT_NEAR(f.minY(), c.frames[i].minY(), 1e-9) << c.name << " item " << i;
      EXPECT_EQ(f.size, c.frames[i].size) << c.name << " item " << i;
    }
  }
}

TEST(WrappingHStack, ForcedBreaksAndTupleItems) {
  Window w({300, 400});
  // The Spacer takes the height left over, so the layout starts at the top of the window, as the
  // check of "a" at 0 needs.
  w.show(VStack({.spacing = 0}, {AnyView(WrappingHStack(Leading, Spacing::constant(8), 4,
                                                        [] {
                                                          return std::tuple{tag("a", 30), NewLine(), tag("b", 30)};
                                                        }))
                                     .accessibilityIdentifier("flow"),
                                 Spacer()}));
  w.host.settle();
  // Three lines: a; the break, which shows nothing and is zero high; b.
  EXPECT_EQ(w.frameOf("a").minY(), 0);
  // The break's empty line has a line gap above and below it, so b starts at 28 and the whole is
  // 28 + 20 = 48 high.
  EXPECT_EQ(w.frameOf("b").minY(), 20 + 4 + 0 + 4);
  EXPECT_EQ(w.frameOf("flow").height(), 48);
  EXPECT_EQ(w.host.findType("NewLine"), nullptr);
}

// The two blocks need 120 of the 100 offered and would wrap as separate items. Inside one HStack
// they count as a single item, so there is one row, 20 high.
TEST(WrappingHStack, OneViewFormIsOneItem) {
  Window w({100, 400});
  w.show(VStack({.spacing = 0}, {AnyView(WrappingHStack(Leading, Spacing::constant(8), 4,
                                                        [] {
                                                          return HStack({.spacing = 0}, {tag("a", 60), tag("b", 60)});
                                                        }))
                                     .accessibilityIdentifier("flow"),
                                 Spacer()}));
  w.host.settle();
  EXPECT_EQ(w.frameOf("a").minY(), w.frameOf("b").minY()) << "the block is placed whole, not broken";
  EXPECT_EQ(w.frameOf("flow").height(), 20);
}

TEST(WrappingHStack, NothingToShowKeepsHeightZero) {
  Window w({100, 400});
  w.show(VStack({.spacing = 0}, {AnyView(WrappingHStack::collection(std::vector<int>{}, Leading, Spacing::constant(8),
                                                                    4, [](int) { return tag("x", 10); }))
                                     .accessibilityIdentifier("flow"),
                                 Spacer()}));
  w.host.settle();
  EXPECT_EQ(w.frameOf("flow").height(), 0);
}

// Breaking counts the gap between items but not the border gaps. With those the row asks for 5 +
// 50 + 5 + 55 + 5 = 120, more than the window has, and must still stay on one line with its inner
// gap intact.
TEST(WrappingHStack, BordersAreKeptWhenARowFillsTheWidthExactly) {
  Window w({110, 400});
  w.show(VStack({.spacing = 0}, {WrappingHStack::collection(indices(2), Leading, Spacing::dynamicIncludingBorders(5), 5,
                                                            [](int i) { return tag(std::to_string(i), i ? 55 : 50); }),
                                 Spacer()}));
  w.host.settle();
  // 50 + 5 + 55 fills 110, so both share one line; the two border spacers still take at least 5 each.
  EXPECT_EQ(w.frameOf("0").minY(), w.frameOf("1").minY());
  EXPECT_GE(w.frameOf("1").minX() - w.frameOf("0").maxX(), 5);
}

}  // namespace wrapping_h_stack_test
}  // namespace yumbora
