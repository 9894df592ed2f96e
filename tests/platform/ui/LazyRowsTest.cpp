#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace lazy_rows_test {

// 300 rows whose first 20 are short and the rest tall, so the estimate a lazy stack starts from is far off.
constexpr int kRows = 300;
// A finger's step that falls on no row's edge.
constexpr double kStep = 90;
double heightOf(int row) { return row < 20 ? 50.0 : 150.0; }
std::string idOf(int row) { return "row-" + std::to_string(row); }

struct Screen {
  std::shared_ptr<ScrollViewProxy> proxy = std::make_shared<ScrollViewProxy>();
  std::shared_ptr<std::map<std::string, int>> appearances = std::make_shared<std::map<std::string, int>>();

  AnyView list() const {
    std::vector<int> rows(kRows);
    for (int i = 0; i < kRows; ++i) rows[i] = i;
    auto keep = proxy;
    auto seen = appearances;
    return ScrollViewReader([keep, seen, rows](const ScrollViewProxy& p) {
      *keep = p;
      auto built = ForEach(rows, idOf, [seen](int row) {
        return Text(idOf(row)).frame({}, heightOf(row)).accessibilityIdentifier(idOf(row)).onAppear([seen, row] {
          ++(*seen)[idOf(row)];
        });
      });
      return AnyView(ScrollView(LazyVStack({.spacing = 0}, {built})).frame({}, 600));
    });
  }
};

// The rows built, by identifier, with their frames.
std::map<std::string, Rect> builtRows(const TestHost& host) {
  std::map<std::string, Rect> rows;
  for (Node* n :
       host.findAll([](const Node& node) { return dynamic_cast<const AccessibilityView*>(node.primitive()); }))
    rows[static_cast<const AccessibilityView*>(n->primitive())->identifier()] = n->frame();
  return rows;
}

// Where a row is in the content, however far the list is scrolled.
double contentTopOf(const TestHost& host, const std::string& id) {
  const Node* list = host.findType("ScrollView");
  Node* row = host.findIdentifier(id);
  EXPECT_NE(row, nullptr) << id;
  return row ? row->frame().minY() - list->frame().minY() + ScrollViewImpl::scrollState(*list).offset.y : 0;
}

// Up the 600-point list to its top a finger's `step` at a time, checking that each step moves every row that
// showed before it by the step exactly (less at the top); the number of steps taken.
// After each step, `afterStep` is told its number.
int scrollUpMovingWhatShowsByTheStep(TestHost& host, const Node* list, double step,
                                     const std::function<void(int)>& afterStep = {}) {
  const double visibleTop = list->frame().minY();
  int steps = 0;
  while (true) {
    std::map<std::string, Rect> shown;
    for (const auto& [id, frame] : builtRows(host))
      if (frame.maxY() > visibleTop && frame.minY() < visibleTop + 600) shown[id] = frame;
    EXPECT_FALSE(shown.empty());
    const double moved = std::min(step, ScrollViewImpl::scrollState(*list).offset.y);
    if (!host.scroll(list, {0, -step})) return steps;
    ++steps;
    if (afterStep) afterStep(steps);
    const auto after = builtRows(host);
    for (const auto& [id, frame] : shown) {
      if (!after.count(id)) {
        ADD_FAILURE() << id << " is gone at step " << steps;
        return steps;
      }
      if (std::abs(after.at(id).minY() - frame.minY() - moved) > 1e-6) {
        ADD_FAILURE() << id << " moved by " << after.at(id).minY() - frame.minY() << " at step " << steps << ", not by "
                      << moved;
        return steps;
      }
    }
  }
}

// Down the whole list a finger's step at a time: only the rows near the visible part stay built, and a row let
// go comes back where it was, appearing again.
TEST(LazyRows, FarRowsAreLetGoAndComeBackInTheirPlace) {
  Screen screen;
  TestHost host({390, 844}, EdgeInsets{});
  host.show(screen.list());
  const Node* list = host.findType("ScrollView");
  std::size_t mostBuilt = 0;
  while (host.scroll(list, {0, kStep})) mostBuilt = std::max(mostBuilt, builtRows(host).size());
  EXPECT_NE(host.findIdentifier("row-299"), nullptr) << "the end was reached";
  // The visible 600 points and the kept reach of 1,600 on each side, in 150-point rows, and a row either end.
  EXPECT_LE(mostBuilt, 32u);
  EXPECT_EQ(host.findIdentifier("row-40"), nullptr) << "a row far above was let go";
  EXPECT_EQ((*screen.appearances)["row-40"], 1);

  ASSERT_TRUE(screen.proxy->scrollTo("row-40", unit_point::top));
  host.settle();
  EXPECT_NEAR(contentTopOf(host, "row-40"), 20 * 50 + 20 * 150, 1e-6) << "built again in its place";
  EXPECT_NEAR(host.findIdentifier("row-40")->frame().minY() - list->frame().minY(), 0, 1e-6);
  EXPECT_EQ((*screen.appearances)["row-40"], 2) << "built again, it appeared again";
}

// Opened at its end and scrolled up into rows never built, whose real lengths are not the estimate: each step
// moves what shows by the step exactly, up to the list's top.
TEST(LazyRows, RowsBuiltAboveTheVisiblePartMoveNothingThatShows) {
  Screen screen;
  TestHost host({390, 844}, EdgeInsets{});
  host.show(screen.list());
  ASSERT_TRUE(screen.proxy->scrollTo("row-299", unit_point::bottom));
  host.settle();
  const Node* list = host.findType("ScrollView");
  const double visibleTop = list->frame().minY();
  EXPECT_NEAR(host.findIdentifier("row-299")->frame().minY() - visibleTop, 600 - 150, 1e-6);
  scrollUpMovingWhatShowsByTheStep(host, list, kStep);
  EXPECT_NEAR(host.findIdentifier("row-0")->frame().minY() - visibleTop, 0, 1e-6) << "the top was reached";
  EXPECT_NEAR(contentTopOf(host, "row-20"), 20 * 50, 1e-6) << "the real lengths above it";
}

// A long chat of messages of many heights, in runs of short and tall ones so the average of the rows built so far
// keeps moving as the diner scrolls up from the newest; each row counts its builds.
constexpr int kMessages = 400;
double messageHeightOf(int row) { return (row / 40) % 2 ? 36.0 + (row * 7) % 23 : 200.0 + (row * 13) % 101; }

struct CountedRow : View<CountedRow> {
  int row = 0;
  std::shared_ptr<std::vector<int>> built;
  AnyView body() const {
    built->push_back(row);
    return Text(idOf(row)).frame({}, messageHeightOf(row)).accessibilityIdentifier(idOf(row));
  }
};

AnyView chatList(const std::shared_ptr<ScrollViewProxy>& proxy, const std::shared_ptr<std::vector<int>>& built) {
  return ScrollViewReader([proxy, built](const ScrollViewProxy& p) {
    *proxy = p;
    std::vector<AnyView> rows;
    for (int i = 0; i < kMessages; ++i) rows.push_back(AnyView(CountedRow{.row = i, .built = built}).id(idOf(i)));
    return AnyView(ScrollView(LazyVStack({.spacing = 12}, rows)).frame({}, 600));
  });
}

// Opened at its newest message and scrolled up a finger's step at a time through rows never built: a step builds
// only rows that came near the visible part (each new, and still built within a screen of it after the step),
// and moves what shows by the step exactly.
TEST(LazyRows, ScrollingUpALongChatBuildsOnlyTheRowsThatComeNear) {
  for (const double step : {40.0, 90.0}) {
    SCOPED_TRACE(step);
    auto proxy = std::make_shared<ScrollViewProxy>();
    auto built = std::make_shared<std::vector<int>>();
    TestHost host({390, 844}, EdgeInsets{});
    host.show(chatList(proxy, built));
    ASSERT_TRUE(proxy->scrollTo(idOf(kMessages - 1), unit_point::bottom));
    host.settle();
    const Node* list = host.findType("ScrollView");
    const double visibleTop = list->frame().minY();
    // Within the half point a scroll to a row leaves, as rows built above the visible part follow it.
    EXPECT_NEAR(host.findIdentifier(idOf(kMessages - 1))->frame().maxY() - visibleTop, 600, 0.5);
    // Rows built in a step that end far from the visible part, or that were built already before it (let go
    // and built again in the same step).
    int wasted = 0;
    auto before = builtRows(host);
    built->clear();
    const int steps = scrollUpMovingWhatShowsByTheStep(host, list, step, [&](int at) {
      for (const int row : *built) {
        const Node* node = host.findIdentifier(idOf(row));
        const bool near = node && node->frame().maxY() > visibleTop - 600 && node->frame().minY() < visibleTop + 1200;
        if (near && !before.count(idOf(row))) continue;
        if (++wasted <= 3)
          ADD_FAILURE() << idOf(row) << (near ? " was built again" : " was built far from the visible part")
                        << " at step " << at;
      }
      built->clear();
      before = builtRows(host);
    });
    EXPECT_EQ(wasted, 0);
    EXPECT_GT(steps, 100);
    EXPECT_NEAR(host.findIdentifier(idOf(0))->frame().minY() - visibleTop, 0, 1e-6) << "the top was reached";
  }
}

// A menu of sections, each a lazy stack of a short heading and tall rows inside a lazy stack of sections.
constexpr int kSections = 12;
constexpr int kRowsPerSection = 10;
std::string sectionRowId(int section, int row) { return "s" + std::to_string(section) + "-" + std::to_string(row); }

AnyView sectionedList(const std::shared_ptr<ScrollViewProxy>& proxy) {
  return ScrollViewReader([proxy](const ScrollViewProxy& p) {
    *proxy = p;
    std::vector<AnyView> sections;
    for (int s = 0; s < kSections; ++s) {
      std::vector<AnyView> rows{AnyView(Text("heading").frame({}, 30)).accessibilityIdentifier(sectionRowId(s, -1))};
      for (int r = 0; r < kRowsPerSection; ++r)
        rows.push_back(AnyView(Text(sectionRowId(s, r)).frame({}, 130)).accessibilityIdentifier(sectionRowId(s, r)));
      sections.push_back(AnyView(LazyVStack({.spacing = 16}, rows)).id(s));
    }
    return AnyView(ScrollView(LazyVStack({.spacing = 16}, sections)).frame({}, 600));
  });
}

// Down a menu of sections to its end, which lets the first sections go, and back up a finger's step at a time,
// those sections built again above the visible part: every row that shows moves by the step exactly, and the
// trip up is as long as the trip down.
TEST(LazyRows, SectionsBuiltAgainAboveTheVisiblePartMoveNothingThatShows) {
  for (const double step : {90.0, 40.0, 250.0}) {
    SCOPED_TRACE(step);
    auto proxy = std::make_shared<ScrollViewProxy>();
    TestHost host({390, 844}, EdgeInsets{});
    host.show(sectionedList(proxy));
    const Node* list = host.findType("ScrollView");
    int down = 0;
    while (host.scroll(list, {0, step})) ++down;
    ASSERT_NE(host.findIdentifier(sectionRowId(kSections - 1, kRowsPerSection - 1)), nullptr) << "the end shows";
    EXPECT_EQ(host.findIdentifier(sectionRowId(0, 0)), nullptr) << "the first section was let go";
    const double visibleTop = list->frame().minY();
    const int up = scrollUpMovingWhatShowsByTheStep(host, list, step);
    EXPECT_EQ(up, down);
    EXPECT_NEAR(host.findIdentifier(sectionRowId(0, -1))->frame().minY() - visibleTop, 0, 1e-6) << "the top";
    // Twelve sections of a heading and ten rows, spaced 16 apart.
    EXPECT_NEAR(ScrollViewImpl::scrollState(*list).contentSize.height,
                kSections * (30 + kRowsPerSection * (130 + 16)) + (kSections - 1) * 16, 1e-6);
  }
}

// A menu opened at a far section, as a category tab brings it, and scrolled up a finger's step at a time into
// sections never built: every row that shows moves by the step exactly, up to the top.
TEST(LazyRows, SectionsNeverBuiltAboveAFarSectionMoveNothingThatShows) {
  for (const double step : {40.0, 90.0}) {
    SCOPED_TRACE(step);
    auto proxy = std::make_shared<ScrollViewProxy>();
    TestHost host({390, 844}, EdgeInsets{});
    host.show(sectionedList(proxy));
    ASSERT_TRUE(proxy->scrollTo(std::to_string(kSections - 3), unit_point::top));
    host.settle();
    const Node* list = host.findType("ScrollView");
    const double visibleTop = list->frame().minY();
    EXPECT_NEAR(host.findIdentifier(sectionRowId(kSections - 3, -1))->frame().minY() - visibleTop, 0, 0.5);
    EXPECT_EQ(host.findIdentifier(sectionRowId(1, 0)), nullptr) << "the first sections were never built";
    scrollUpMovingWhatShowsByTheStep(host, list, step);
    EXPECT_NEAR(host.findIdentifier(sectionRowId(0, -1))->frame().minY() - visibleTop, 0, 1e-6) << "the top";
  }
}

// A source of rows as a view model holds its records, and a list that makes each row's view from it lazily.
struct LazilyMadeRows : ObservableObject {
  Published<std::vector<std::string>> titles{this};
  std::map<std::size_t, int> made;
};

struct LazilyMadeList : View<LazilyMadeList> {
  StateObject<LazilyMadeRows> source;
  std::shared_ptr<ScrollViewProxy> proxy;

  LazilyMadeList(std::shared_ptr<LazilyMadeRows> rows, std::shared_ptr<ScrollViewProxy> proxy)
      : source([rows] { return rows; }), proxy(std::move(proxy)) {}

  AnyView body() const {
    auto rows = source.object();
    auto keep = proxy;
    const std::size_t count = rows->titles->size();
    return ScrollViewReader([keep, rows, count](const ScrollViewProxy& p) {
      *keep = p;
      auto built = ForEachLazily(
          count, [](std::size_t i) { return idOf(int(i)); },
          [rows](std::size_t i) {
            ++rows->made[i];
            return AnyView(Text(rows->titles->at(i))).frame({}, heightOf(int(i))).accessibilityIdentifier(idOf(int(i)));
          });
      return AnyView(ScrollView(LazyVStack({.spacing = 0}, {built})).frame({}, 600));
    });
  }
};

std::vector<std::string> titled(const std::string& prefix) {
  std::vector<std::string> titles;
  for (int i = 0; i < kRows; ++i) titles.push_back(prefix + std::to_string(i));
  return titles;
}

// Rows made as the stack builds them: rows far from the view are never made, a row is made again as it comes
// back, and the list shown again after its source changed makes only the rows built, from what the source holds.
TEST(LazyRows, RowsMadeLazilyAreMadeOnlyWhileBuilt) {
  auto rows = std::make_shared<LazilyMadeRows>();
  rows->titles = titled("title ");
  auto proxy = std::make_shared<ScrollViewProxy>();
  TestHost host({390, 844}, EdgeInsets{});
  host.show(LazilyMadeList(rows, proxy));
  EXPECT_NE(host.findText("title 0"), nullptr);
  EXPECT_LE(rows->made.size(), 32u);
  EXPECT_FALSE(rows->made.contains(kRows - 1));

  ASSERT_TRUE(proxy->scrollTo(idOf(kRows - 1), unit_point::bottom));
  host.settle();
  EXPECT_NE(host.findText("title 299"), nullptr);
  EXPECT_FALSE(rows->made.contains(150)) << "a row the jump passed over was never made";

  ASSERT_TRUE(proxy->scrollTo(idOf(40), unit_point::top));
  host.settle();
  const Node* list = host.findType("ScrollView");
  while (host.scroll(list, {0, kStep})) {
  }
  EXPECT_EQ(host.findIdentifier(idOf(40)), nullptr) << "let go far above";
  ASSERT_TRUE(proxy->scrollTo(idOf(40), unit_point::top));
  host.settle();
  EXPECT_EQ(rows->made[40], 2) << "made again as it came back";

  rows->made.clear();
  rows->titles = titled("renamed ");
  host.settle();
  EXPECT_NE(host.findText("renamed 40"), nullptr);
  EXPECT_EQ(host.findText("title 40"), nullptr);
  const auto built = builtRows(host);
  EXPECT_EQ(rows->made.size(), built.size()) << "only the built rows were made again";
  for (const auto& [index, times] : rows->made) EXPECT_TRUE(built.contains(idOf(int(index)))) << index;
}

}  // namespace lazy_rows_test
}  // namespace platform::ui
