// An update reuses what did not change (placements, preferences, layout priorities); these cases change one
// part of a larger screen and check that everything the change reaches is laid out anew, and nothing else is
// reported again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/Preferences.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace update_reuse_test {

struct Line : View<Line> {
  int index = 0;
  std::shared_ptr<std::optional<State<int>>> handle;
  std::shared_ptr<std::vector<int>> bodies;
  // Picks one of three shapes: 0 gives 10 letters in a 60 high frame, 1 gives 40 letters in the
  // same frame, and 2 gives 70 letters in a 120 high frame. So 0 to 1 changes only the content,
  // while 1 to 2 also changes the row's height.
  State<int> size{0};
  AnyView body() const {
    // Both pointers may be null, for a test that does not need the state or the record of
    // evaluations.
    if (handle) *handle = size;
    if (bodies) bodies->push_back(index);
    std::string words(std::size_t(10 + 30 * *size), 'x');
    return HStack(
               {Text(words).lineLimit(*size ? 3 : 1).accessibilityIdentifier("text" + std::to_string(index)), Spacer()})
        .frame({}, *size == 2 ? 120 : 60)
        .accessibilityIdentifier("line" + std::to_string(index));
  }
};

struct Lines {
  std::vector<std::shared_ptr<std::optional<State<int>>>> handles;
  // Appends one handle for each row, so a row number matches its handle only if this is called
  // once on a Lines.
  AnyView view(int count) {
    std::vector<AnyView> rows;
    for (int i = 0; i < count; ++i) {
      handles.push_back(std::make_shared<std::optional<State<int>>>());
      rows.push_back(Line{{}, i, handles.back(), nullptr});
    }
    return ScrollView(VStack({.spacing = 0}, rows));
  }
  // The row's body must have run before, since it is what fills the handle; until then the
  // optional is empty.
  void set(int row, int value) { (*handles[std::size_t(row)])->set(value); }
};

Rect frameOf(TestHost& host, const std::string& id) {
  Node* n = host.findIdentifier(id);
  EXPECT_NE(n, nullptr) << id;
  // An element that is not found fails the expectation above, and the empty rectangle lets the
  // test go on to its other checks.
  return n ? n->frame() : Rect{};
}

TEST(UpdateReuse, ChangesReachEveryFrameTheyMove) {
  Lines lines;
  TestHost host({390, 844}, EdgeInsets{});
  host.show(lines.view(40));
  double shortText = frameOf(host, "text5").width();

  // Inside a frame that keeps its size: only the content moves.
  lines.set(5, 1);
  host.settle();
  EXPECT_GT(frameOf(host, "text5").width(), shortText);
  // Five rows of 60 lie above it, so it still starts at 300.
  EXPECT_EQ(frameOf(host, "line5"), (Rect{{0, 300}, {390, 60}}));
  EXPECT_EQ(frameOf(host, "line6").minY(), 360);

  // A row that grows pushes every row after it down, and leaves those before it.
  lines.set(5, 2);
  host.settle();
  EXPECT_EQ(frameOf(host, "line4").minY(), 240);
  EXPECT_EQ(frameOf(host, "line6").minY(), 420);
  // 39 rows above, one of them 60 higher than before: 2400. The row is far below the window but
  // has a frame, because this stack is not lazy.
  EXPECT_EQ(frameOf(host, "line39").minY(), 39 * 60 + 60);

  // A scroll after the update moves what the update left in place.
  host.scroll(host.findType("ScrollView"), {0, 100});
  EXPECT_EQ(frameOf(host, "line4").minY(), 140);
  EXPECT_EQ(frameOf(host, "line6").minY(), 320);

  lines.set(5, 0);
  host.settle();
  // Row 5 is back to 60, so row 6 starts at 360, less the 100 scrolled: the scroll offset survives
  // the update.
  EXPECT_EQ(frameOf(host, "line6").minY(), 260);
  EXPECT_EQ(frameOf(host, "text5").width(), shortText);
}

struct GrowingRow : View<GrowingRow> {
  std::shared_ptr<std::optional<State<bool>>> handle;
  State<bool> tall{false};
  AnyView body() const {
    *handle = tall;
    return Color::rgb(0, 0, 1).frame(100, *tall ? 80 : 40);
  }
};

TEST(UpdateReuse, AChangeInsideAGroupMovesWhatTheGroupsContainerPlacesAfterIt) {
  auto tall = std::make_shared<std::optional<State<bool>>>();
  TestHost host({390, 844}, EdgeInsets{});
  host.show(VStack({.spacing = 0}, {Group({GrowingRow{{}, tall}}),
                                    Color::rgb(1, 0, 0).frame(100, 10).accessibilityIdentifier("below")}));
  // The stack is 50 high and centred in 844, so this is 397 + 40 = 437. Once the row is 80 high
  // the stack starts at 377 and the value becomes 457.
  const double before = frameOf(host, "below").minY();
  (*tall)->set(true);
  host.settle();
  EXPECT_EQ(frameOf(host, "below").minY(), before + 20) << "the centred stack grows by 40, half of it upwards";
}

struct TallestKey {
  using Value = double;
  // What a reader gets when no view below it writes the key.
  static Value defaultValue() { return 0; }
  // Keeps the larger value, so the order in which views are combined does not matter.
  static void reduce(Value& value, const Value& next) { value = std::max(value, next); }
};

// Each value lives in a view of its own, so a change rebuilds only that view and the rest is reused.
struct TallText : View<TallText> {
  std::shared_ptr<std::optional<State<double>>> handle;
  State<double> tall{20};
  AnyView body() const {
    *handle = tall;
    return preference<TallestKey>(Text("b"), *tall);
  }
};
// Stands beside the reading subtree, not in it, so its change updates the screen without touching
// any preference.
struct OtherText : View<OtherText> {
  std::shared_ptr<std::optional<State<int>>> handle;
  State<int> other{0};
  AnyView body() const {
    *handle = other;
    return Text("other " + std::to_string(*other));
  }
};

TEST(UpdateReuse, PreferencesFollowDeepChangesAndAreNotReportedAgainForOthers) {
  auto reports = std::make_shared<std::vector<double>>();
  auto tall = std::make_shared<std::optional<State<double>>>();
  auto other = std::make_shared<std::optional<State<int>>>();
  TestHost host(
      VStack({onPreferenceChange<TallestKey>(VStack({preference<TallestKey>(Text("a"), 10), TallText{{}, tall}}),
                                             [reports](const double& v) { reports->push_back(v); }),
              OtherText{{}, other}}));
  // The larger of the fixed 10 and the initial 20, reported once.
  EXPECT_EQ(*reports, (std::vector<double>{20}));
  (*other)->set(1);
  host.settle();
  ASSERT_NE(host.findText("other 1"), nullptr);
  EXPECT_EQ(*reports, (std::vector<double>{20})) << "the reading subtree did not change";
  (*tall)->set(40);
  host.settle();
  EXPECT_EQ(*reports, (std::vector<double>{20, 40}));
  (*tall)->set(5);
  host.settle();
  // 5 is below the fixed 10, so 10 wins. The result has to be combined anew from all writers;
  // folding 5 into the previous 40 would leave it at 40.
  EXPECT_EQ(*reports, (std::vector<double>{20, 40, 10}));
}

struct SometimesTall : View<SometimesTall> {
  std::shared_ptr<std::optional<State<bool>>> handle;
  State<bool> shown{false};
  AnyView body() const {
    *handle = shown;
    // The preference exists only while shown is true; otherwise nothing in this view writes the
    // key.
    return VStack({Text("row"), If(*shown, preference<TallestKey>(Text("tall"), 30))});
  }
};

TEST(UpdateReuse, AValueWrittenWhereNoneWasReachesTheReaderAndGoesWithItsView) {
  auto reports = std::make_shared<std::vector<double>>();
  auto shown = std::make_shared<std::optional<State<bool>>>();
  TestHost host(onPreferenceChange<TallestKey>(VStack({Text("top"), VStack({SometimesTall{{}, shown}})}),
                                               [reports](const double& v) { reports->push_back(v); }));
  // No view writes the key yet, so the reader is told the default.
  EXPECT_EQ(*reports, (std::vector<double>{0}));
  (*shown)->set(true);
  host.settle();
  EXPECT_EQ(*reports, (std::vector<double>{0, 30}));
  (*shown)->set(false);
  host.settle();
  // Once the writer is gone its 30 must not linger in the stacks between it and the reader, so the
  // default is reported again.
  EXPECT_EQ(*reports, (std::vector<double>{0, 30, 0}));
}

struct Outer : View<Outer> {
  std::shared_ptr<std::optional<State<int>>> handle;
  std::shared_ptr<std::optional<State<int>>> innerHandle;
  std::shared_ptr<std::vector<int>> bodies;
  State<int> count{0};
  AnyView body() const {
    *handle = count;
    // -1 marks the parent and 7, the index given to the line, marks the child, so the shared
    // record shows who was evaluated and in what order.
    bodies->push_back(-1);
    return VStack({Text("outer " + std::to_string(*count)), Line{{}, 7, innerHandle, bodies}});
  }
};

TEST(UpdateReuse, AParentAndItsChildChangedTogetherAreEachEvaluatedOnceParentFirst) {
  auto bodies = std::make_shared<std::vector<int>>();
  auto outer = std::make_shared<std::optional<State<int>>>();
  auto inner = std::make_shared<std::optional<State<int>>>();
  TestHost host(Outer{{}, outer, inner, bodies});
  // Forgets the evaluations of the first build, so that only those of the update are compared.
  bodies->clear();
  // The child changes first, yet the parent is evaluated first and brings the child with it.
  (*inner)->set(1);
  (*outer)->set(1);
  host.settle();
  // A second 7 would mean that the child ran once for its own change and again for its parent's.
  EXPECT_EQ(*bodies, (std::vector<int>{-1, 7}));
  EXPECT_NE(host.findText("outer 1"), nullptr);
}

}  // namespace update_reuse_test
}  // namespace platform::ui
