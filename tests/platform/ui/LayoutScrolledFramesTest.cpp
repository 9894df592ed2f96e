#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/ScrollView.h"

// A screen changed step by step (scrolls, a sideways strip inside the list, rows that grow or go, a sheet, a
// new window size) sits, after every step, where a fresh layout of the same screen scrolled as far puts it, and
// its buttons take the taps at the places where they are found.
namespace platform::ui {
namespace layout_scrolled_frames_test {

struct Inputs {
  bool grown = false;
  int tailRows = 20;
  bool sheet = false;
  bool tallBanner = false;
};

using Log = std::vector<std::string>;

AnyView tappable(const std::string& id, double width, double height, const std::shared_ptr<Log>& log) {
  return AnyView(Button(id, [log, id] { log->push_back(id); })).frame(width, height).accessibilityIdentifier(id);
}

// A row with a state of its own: when it grows, only it is built again, and the rows below (the strip among them)
// move as they are.
struct Banner : View<Banner> {
  Banner(bool tall, std::shared_ptr<std::optional<State<bool>>> handle) : tall(tall), handle(std::move(handle)) {}
  State<bool> tall;
  std::shared_ptr<std::optional<State<bool>>> handle;
  AnyView body() const {
    *handle = tall;
    return AnyView(Text("Banner")).frame(390, *tall ? 90 : 40);
  }
};

struct Screen : View<Screen> {
  Screen(Inputs initial, std::shared_ptr<Log> log, std::shared_ptr<std::optional<State<Inputs>>> handle,
         std::shared_ptr<std::optional<State<bool>>> banner)
      : inputs(initial), log(std::move(log)), handle(std::move(handle)), banner(std::move(banner)) {}
  State<Inputs> inputs;
  std::shared_ptr<Log> log;
  std::shared_ptr<std::optional<State<Inputs>>> handle;
  std::shared_ptr<std::optional<State<bool>>> banner;

  AnyView body() const {
    *handle = inputs;
    std::vector<AnyView> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(tappable("row." + std::to_string(i), 300, 50, log));
    std::vector<AnyView> chips;
    for (int i = 0; i < 12; ++i) chips.push_back(tappable("chip." + std::to_string(i), 80, 40, log));
    rows.push_back(Banner(inputs->tallBanner, banner));
    rows.push_back(ScrollView({.axes = ScrollAxes::Horizontal}, HStack({.spacing = 10}, chips)));
    rows.push_back(tappable("grows", 300, inputs->grown ? 220 : 50, log));
    // Two lazy lists, of rows built as the list comes near them: once scrolled through, a list has all its rows
    // built and moves whole, while the other may still have rows to build.
    std::vector<AnyView> near, later;
    for (int i = 0; i < 30; ++i) near.push_back(tappable("near." + std::to_string(i), 300, 50, log));
    for (int i = 0; i < 30; ++i) later.push_back(tappable("later." + std::to_string(i), 300, 60, log));
    rows.push_back(LazyVStack({.spacing = 10}, near));
    rows.push_back(LazyVStack({.spacing = 10}, later));
    for (int i = 0; i < inputs->tailRows; ++i) rows.push_back(tappable("tail." + std::to_string(i), 300, 50, log));
    return AnyView(ScrollView(VStack({.spacing = 10}, rows))).sheet(inputs.binding().member(&Inputs::sheet), [] {
      return AnyView(Text("Sheet"));
    });
  }
};

// One host showing the screen, with what its buttons were told and a handle on its inputs.
struct Shown {
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<std::optional<State<Inputs>>> handle = std::make_shared<std::optional<State<Inputs>>>();
  std::shared_ptr<std::optional<State<bool>>> banner = std::make_shared<std::optional<State<bool>>>();
  TestHost host;

  Shown(Size window, EdgeInsets safeArea, Inputs inputs) : host(window, safeArea) {
    host.show(Screen(inputs, log, handle, banner));
  }
  std::vector<Node*> scrollViews() { return host.findAllType("ScrollView"); }
};

void expectSameFrames(const Node& moved, const Node& fresh, const std::string& path) {
  if (moved.isDeferred() || fresh.isDeferred()) return;
  ASSERT_EQ(moved.typeName(), fresh.typeName()) << path;
  // Group and ForEach nodes are never placed.
  if (!moved.isTransparent()) {
    const Rect a = moved.frame(), b = fresh.frame();
    EXPECT_NEAR(a.minX(), b.minX(), 1e-6) << path;
    EXPECT_NEAR(a.minY(), b.minY(), 1e-6) << path;
    EXPECT_NEAR(a.width(), b.width(), 1e-6) << path;
    EXPECT_NEAR(a.height(), b.height(), 1e-6) << path;
  }
  ASSERT_EQ(moved.children().size(), fresh.children().size()) << path;
  for (std::size_t i = 0; i < moved.children().size(); ++i)
    expectSameFrames(*moved.children()[i], *fresh.children()[i], path + "/" + moved.typeName() + std::to_string(i));
}

// Where a node hangs, from the scroll view down; empty when it is not under it.
std::vector<std::size_t> pathBelow(const Node* node, const Node* top) {
  std::vector<std::size_t> path;
  for (; node && node != top && node->parent(); node = node->parent()) {
    const auto& siblings = node->parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == node) path.insert(path.begin(), i);
  }
  return node == top ? path : std::vector<std::size_t>{};
}

std::vector<std::string> identifiers(const Inputs& inputs) {
  std::vector<std::string> ids{"grows"};
  auto add = [&ids](const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) ids.push_back(prefix + std::to_string(i));
  };
  add("row.", 4), add("chip.", 12), add("near.", 30), add("later.", 30), add("tail.", inputs.tailRows);
  return ids;
}

TEST(ScrolledFrames, EveryStepSitsWhereAFreshLayoutPutsItAndTakesTapsThere) {
  struct Step {
    const char* name;
    Point list{};   // how far the list scrolls
    Point strip{};  // how far the sideways strip in it scrolls
    std::function<void(Inputs&)> change{};
    std::optional<Size> window{};
    std::optional<EdgeInsets> safeArea{};
  };
  const Step steps[] = {
      {"down a little", {0, 40}},
      {"the strip sideways", {}, {130, 0}},
      {"down into the rows built on the way", {0, 900}},
      {"a row above grows", {}, {}, [](Inputs& in) { in.grown = true; }},
      {"back up past it", {0, -600}},
      {"the strip back a little", {}, {-55, 0}},
      {"the banner above the strip grows", {}, {}, [](Inputs& in) { in.tallBanner = true; }},
      {"the strip again", {}, {40, 0}},
      {"a sheet comes", {}, {}, [](Inputs& in) { in.sheet = true; }},
      {"and goes", {}, {}, [](Inputs& in) { in.sheet = false; }},
      {"down to the end", {0, 9000}},
      {"the rows at the end go, the list shrinks under its offset", {}, {}, [](Inputs& in) { in.tailRows = 2; }},
      {"up again", {0, -300}},
      {"the window grows", {}, {}, {}, Size{390, 900}},
      {"the safe area changes", {0, 25}, {}, {}, std::nullopt, EdgeInsets{47, 0, 34, 0}},
      {"the row shrinks back", {}, {}, [](Inputs& in) { in.grown = false; }},
  };
  Size window{390, 700};
  EdgeInsets safeArea{};
  Inputs inputs;
  Shown moved(window, safeArea, inputs);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.window || step.safeArea) {
      window = step.window.value_or(window);
      safeArea = step.safeArea.value_or(safeArea);
      moved.host.tree().resize(window, safeArea);
      moved.host.settle();
    }
    if (step.change) {
      const bool tallBanner = inputs.tallBanner;
      step.change(inputs);
      if (inputs.tallBanner != tallBanner)
        (*moved.banner)->set(inputs.tallBanner);
      else
        (*moved.handle)->set(inputs);
      moved.host.settle();
    }
    if (step.list != Point{}) moved.host.scroll(moved.scrollViews()[0], step.list);
    if (step.strip != Point{}) ASSERT_TRUE(moved.host.scroll(moved.scrollViews()[1], step.strip));

    Shown fresh(window, safeArea, inputs);
    for (std::size_t i : {0, 1}) {
      const Point offset = ScrollViewImpl::scrollState(*moved.scrollViews()[i]).offset;
      if (offset != Point{}) fresh.host.scroll(fresh.scrollViews()[i], offset);
      EXPECT_EQ(ScrollViewImpl::scrollState(*fresh.scrollViews()[i]).offset, offset);
    }
    Node* list = moved.scrollViews()[0];
    Node* freshList = fresh.scrollViews()[0];
    expectSameFrames(*list, *freshList, "list");

    // A touch anywhere lands on the same view in both, and on a button where it was found.
    for (double y = 5; y < window.height; y += 15)
      for (double x = 5; x < window.width; x += 40) {
        Node* hit = moved.host.tree().root()->hitTest({x, y});
        Node* freshHit = fresh.host.tree().root()->hitTest({x, y});
        EXPECT_EQ(pathBelow(hit, list), pathBelow(freshHit, freshList)) << "at " << x << ", " << y;
      }
    if (inputs.sheet) continue;
    const Rect visible = list->frame();
    const Rect stripVisible = moved.scrollViews()[1]->frame();
    int tapped = 0;
    for (const std::string& id : identifiers(inputs)) {
      const Node* found = moved.host.findIdentifier(id);
      if (!found) continue;
      const Point centre = found->drawnFrame().center();
      if (!visible.contains(centre) || (id.starts_with("chip.") && !stripVisible.contains(centre))) continue;
      moved.log->clear();
      EXPECT_TRUE(moved.host.tap(found)) << id;
      EXPECT_EQ(*moved.log, Log{id}) << "a tap on " << id << " where it was found";
      ++tapped;
    }
    EXPECT_GT(tapped, 3);
  }
}

}  // namespace layout_scrolled_frames_test
}  // namespace platform::ui
