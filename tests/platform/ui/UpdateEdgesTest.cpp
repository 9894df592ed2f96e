/*
 * Drives small view trees through a headless TestHost and checks what a user would see or cause:
 * where taps land, when changes show, which listeners and tasks run, which lazy rows are built,
 * what the keyboard covers and which texts share a layout. A case usually shows a tree, acts on it
 * and reads back frames, texts or drawing commands. Views that must be watched from outside carry
 * shared pointers, through which their bodies or actions report to the test. After a change from
 * another thread or on the tree itself, settle() brings the tree up to date.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace {

// A 100 x 40 box centred in a 390 x 844 window without insets: its layout frame is (145, 402)-(245, 442).
TEST(HitArea, TapsLandWhereTransformedViewsAreDrawn) {
  struct Case {
    const char* name;
    std::function<AnyView(AnyView)> effect;
    Point hits;
    Point misses;
  };
  // The rotated box covers x 175 to 215 and y 372 to 472, so (195, 462) hits although it lies
  // below the layout frame, and (235, 422) misses although it lies inside it. In the last case the
  // offset is scaled too: the centre moves by 40 to x 235 and the box spans 135 to 335. A tap at x
  // 130 would hit if the offset were ignored (95 to 295) or left unscaled (115 to 315).
  std::vector<Case> cases = {
      {"offset", [](AnyView v) { return v.offset(0, 200); }, {195, 622}, {195, 422}},
      {"rotation by a quarter turn", [](AnyView v) { return v.rotationEffect(90); }, {195, 462}, {235, 422}},
      {"scale down", [](AnyView v) { return v.scaleEffect(0.5); }, {195, 422}, {235, 422}},
      {"scale up", [](AnyView v) { return v.scaleEffect(2); }, {285, 422}, {300, 422}},
      {"offset inside a scaled parent",
       [](AnyView v) { return VStack({v.offset(20, 0)}).scaleEffect(2); },
       {270, 422},
       {130, 422}},
  };
  for (const auto& c : cases) {
    // Declared before the host, so it outlives the gesture that holds a reference to it.
    int taps = 0;
    TestHost host({390, 844}, EdgeInsets{});
    host.show(
        c.effect(Color::rgb(0, 0, 0).frame(100, 40).accessibilityIdentifier("box").onTapGesture([&] { ++taps; })));
    EXPECT_TRUE(host.tap(c.hits)) << c.name;
    EXPECT_FALSE(host.tap(c.misses)) << c.name;
    EXPECT_TRUE(host.tapIdentifier("box")) << c.name << ": tapping the element taps where it is drawn";
    // One tap from the hit point and one from the identifier; the miss must add none.
    EXPECT_EQ(taps, 2) << c.name;
  }
}

struct Model : ObservableObject {
  Published<int> count{this, 0};
};

struct ShowsCounts : View<ShowsCounts> {
  State<int> local{0};
  ObservedObject<Model> model;
  // Runs in each evaluation of the body, so the pointer and the function it holds must both be set
  // before the view is shown: calling an empty std::function throws.
  std::shared_ptr<std::function<void(const State<int>&)>> exposeLocal;
  AnyView body() const {
    (*exposeLocal)(local);
    return Text("local " + std::to_string(*local) + " model " + std::to_string(*model->count));
  }
};

TEST(Threads, ChangesFromAnotherThreadLandOnTheMainQueue) {
  auto model = std::make_shared<Model>();
  // Stays empty until the first body hands its state out, which is why the test asserts it before
  // the worker uses it.
  std::optional<State<int>> local;
  auto expose = std::make_shared<std::function<void(const State<int>&)>>([&](const State<int>& s) { local = s; });
  TestHost host(ShowsCounts{{}, {0}, ObservedObject<Model>(model), expose});
  ASSERT_TRUE(local);
  std::thread worker([&] {
    local->set(5);
    local->binding().set(6);
    model->count = 7;
    // The function must run when the change lands, not when it is queued: on landing it finds 7
    // and makes 8, while the main thread's value at the time of the call is still 0 and would give
    // 1.
    model->count.modify([](int& c) { c += 1; });
  });
  // Joining first means that all four changes have been made, yet none has landed, because the
  // main queue has not run in between.
  worker.join();
  EXPECT_EQ(**local, 0) << "nothing changes under the main thread's feet";
  EXPECT_EQ(*model->count, 0);
  host.settle();
  EXPECT_EQ(**local, 6);
  EXPECT_EQ(*model->count, 8) << "the changes land in the order they were made";
  EXPECT_NE(host.findText("local 6 model 8"), nullptr);
}

// The order is the point: the write is made while the model lives, and its last owner lets go
// before the main queue gets to run, so the queued change arrives for a property that no longer
// exists.
TEST(Threads, AChangeToAPropertyThatIsGoneIsDropped) {
  auto model = std::make_shared<Model>();
  std::thread worker([&] { model->count = 3; });
  worker.join();
  model.reset();
  TestHost host(Text("idle"));
  EXPECT_NE(host.findText("idle"), nullptr);
}

struct Source {
  Signal<int> first, second;
};

struct Listener : View<Listener> {
  std::shared_ptr<Source> source;
  std::shared_ptr<std::vector<std::string>> heard;
  State<bool> useSecond{false};
  State<std::string> label{"a"};
  AnyView body() const {
    auto s = useSecond;
    auto l = label;
    auto h = heard;
    // Read here rather than inside the action, so each action carries the label of the evaluation
    // that made it. That is how the test can tell an old action from a new one.
    std::string name = *label;
    return VStack({Text("listening")
                       .onReceive(*useSecond ? source->second : source->first,
                                  [h, name](int v) { h->push_back(name + std::to_string(v)); }),
                   Button("switch", [s] { s.set(true); }), Button("rename", [l] { l.set("b"); })});
  }
};

TEST(Publishers, OnReceiveFollowsTheLatestPublisherAndAction) {
  auto source = std::make_shared<Source>();
  auto heard = std::make_shared<std::vector<std::string>>();
  TestHost host(Listener{{}, source, heard});
  source->first.emit(1);
  // Renaming evaluates the body again with the same publisher but a new action. A subscription
  // that kept its first action would record "a2" below.
  host.tapText("rename");
  source->first.emit(2);
  EXPECT_EQ(*heard, (std::vector<std::string>{"a1", "b2"})) << "the action of the latest view value runs";
  host.tapText("switch");
  // Nobody may hear this one: a subscription left on the first publisher would add "b3".
  source->first.emit(3);
  source->second.emit(4);
  EXPECT_EQ(*heard, (std::vector<std::string>{"a1", "b2", "b4"}));
  EXPECT_FALSE(source->first.hasConnections()) << "the old publisher is let go";
}

TEST(Publishers, ATimerKeepsTickingThroughUpdatesOfTheListeningView) {
  struct Ticking : View<Ticking> {
    TimerPublisher timer{std::chrono::seconds(1)};
    std::shared_ptr<int> ticks;
    State<int> renders{0};
    AnyView body() const {
      auto t = ticks;
      auto r = renders;
      return Text("renders " + std::to_string(*renders)).onReceive(timer, [t, r](const auto&) {
        ++*t;
        // Each tick changes the state that the body reads, so the listening view is updated
        // between ticks while the same timer goes on.
        r.set(*r + 1);
      });
    }
  };
  auto ticks = std::make_shared<int>(0);
  TestHost host(Ticking{{}, TimerPublisher(std::chrono::seconds(1)), ticks});
  // Ticks fall at 1, 2 and 3 seconds; the extra half second keeps the count away from the edge of
  // a tick.
  host.advance(std::chrono::milliseconds(3500));
  EXPECT_EQ(*ticks, 3);
  EXPECT_NE(host.findText("renders 3"), nullptr);
}

TEST(LazyStacks, TasksStartWhenTheirRowsComeIntoView) {
  auto started = std::make_shared<std::vector<int>>();
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({LazyVStack({.spacing = 0}, {ForEach(50, [started](int i) {
                                     return Color::rgb(0, 0, 0).frame({}, 100).task(
                                         [started, i](const CancellationToken&) { started->push_back(i); });
                                   })})}));
  // Rows are 100 high without spacing, so a height of 844 reaches into the ninth row, index 8.
  EXPECT_EQ(*started, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  host.scroll(host.findType("ScrollView"), {0, 300});
  // The window now shows 300 to 1144 of the content, which ends inside row 11: rows 9, 10 and 11
  // start, and the nine before them do not start again.
  EXPECT_EQ(started->size(), 12u);
  EXPECT_EQ(started->back(), 11);
  host.scroll(host.findType("ScrollView"), {0, -300});
  EXPECT_EQ(started->size(), 12u) << "a row that comes back does not start again";
}

// Four layers that differ only in which part of the safe area they ignore, so their bottom edges
// can be compared. The spacer stretches the content layer to the full height it is offered, which
// makes its bottom edge that of the safe area.
struct Form : View<Form> {
  State<std::string> text;
  AnyView body() const {
    // The colours lie behind the field, so the tap reaches it.
    return ZStack(
        {Color::rgb(0, 0, 0).accessibilityIdentifier("underKeyboard").ignoresSafeArea(SafeAreaRegions::Keyboard),
         Color::rgb(0, 0, 0).accessibilityIdentifier("everywhere").ignoresSafeArea(),
         Color::rgb(0, 0, 0).accessibilityIdentifier("container").ignoresSafeArea(SafeAreaRegions::Container),
         VStack({TextField("Note", text.binding()), Spacer()}).accessibilityIdentifier("content")});
  }
};

TEST(Keyboard, AFocusedInputRaisesTheKeyboardAndShrinksTheSafeArea) {
  TestHost host;
  host.show(Form{});
  // Looks the node up on each call, so the frame is the one of the latest layout. The identifier
  // must be in the tree.
  auto frameOf = [&](const char* id) { return host.findIdentifier(id)->frame(); };
  const double withoutKeyboard = kDeviceHeight - kSafeAreaBottom;
  EXPECT_EQ(frameOf("content").maxY(), withoutKeyboard);
  EXPECT_EQ(frameOf("underKeyboard").maxY(), withoutKeyboard);
  EXPECT_EQ(frameOf("container").maxY(), kDeviceHeight);

  // The placeholder is the text to tap while the field is empty; the tap gives the field focus,
  // and that raises the keyboard.
  host.tapText("Note");
  const double keyboardTop = kDeviceHeight - kKeyboardHeight;
  EXPECT_EQ(host.tree().keyboardHeight(), kKeyboardHeight);
  EXPECT_EQ(frameOf("content").maxY(), keyboardTop);
  EXPECT_EQ(frameOf("underKeyboard").maxY(), withoutKeyboard) << "ignoring the keyboard keeps the home inset";
  EXPECT_EQ(frameOf("everywhere").maxY(), kDeviceHeight);
  EXPECT_EQ(frameOf("container").maxY(), keyboardTop) << "ignoring the container still stops at the keyboard";

  host.tree().setFocus(nullptr);
  host.settle();
  EXPECT_EQ(host.tree().keyboardHeight(), 0);
  EXPECT_EQ(frameOf("content").maxY(), withoutKeyboard);
}

// A picture of the headless host shows the keyboard over the band the layout keeps for it: its grey and its keys,
// not whatever the screen draws behind the band.
TEST(Keyboard, APictureShowsTheKeyboardOverItsBand) {
  TestHost host;
  host.show(Form{});
  auto shows = [&](const std::string& text) {
    // Kept in a local so that both iterators, and the pointers taken from the commands, belong to
    // one list.
    const DisplayList drawn = host.shownDrawing();
    return std::any_of(drawn.commands.begin(), drawn.commands.end(), [&](const DrawCommand& command) {
      const auto* shown = std::get_if<draw::Text>(&command);
      return shown && shown->layout->plainText() == text;
    });
  };
  // Reads the second pixel of the row 3 points below the keyboard's top edge. The picture is
  // rendered at a scale of 1, so points can be used as pixel rows.
  auto pixelInTheBand = [&] {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> frame(
        CairoPainter().render(host.shownDrawing(), 1), cairo_surface_destroy);
    // Cairo asks for a flush before the pixels of a surface are read directly. The stride counts
    // bytes, so the row offset is added before the cast to 32-bit pixels.
    cairo_surface_flush(frame.get());
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(frame.get()) +
                                                             int(kDeviceHeight - kKeyboardHeight + 3) *
                                                                 cairo_image_surface_get_stride(frame.get()));
    // Drops the top byte, which holds no colour, so the rest compares as 0xRRGGBB.
    return row[1] & 0xffffff;
  };
  EXPECT_FALSE(shows("space"));
  EXPECT_EQ(pixelInTheBand(), 0x000000u) << "the screen's own black, with no keyboard";

  host.tapText("Note");
  EXPECT_TRUE(shows("space"));
  EXPECT_TRUE(shows("Q"));
  EXPECT_EQ(pixelInTheBand(), 0xD1D3D9u) << "the keyboard's grey";
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

struct CountedRow : View<CountedRow> {
  int index = 0;
  std::shared_ptr<int> bodies;
  State<int> taps{0};
  AnyView body() const {
    // The counter is shared by all rows, so it tells how many bodies ran in total, repeated
    // evaluations included.
    ++*bodies;
    auto t = taps;
    return Button("Row " + std::to_string(index) + " tapped " + std::to_string(*taps), [t] { t.set(*t + 1); })
        .frame({}, 100);
  }
};

TEST(LazyStacks, OnlyRowsNearTheVisibleAreaAreBuiltAndBuiltRowsKeepTheirState) {
  auto bodies = std::make_shared<int>(0);
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({LazyVStack({.spacing = 0}, {ForEach(300, [bodies](int i) {
                                     return CountedRow{{}, i, bodies};
                                   })})}));
  EXPECT_LE(*bodies, 15) << "rows far below the screen are not built";
  auto* scroll = host.findType("ScrollView");
  // 300 rows of 100: the estimate comes out exact because the unbuilt rows are as high as the
  // built ones.
  EXPECT_EQ(ScrollViewImpl::scrollState(*scroll).contentSize.height, 30000) << "unbuilt rows are estimated";
  EXPECT_EQ(host.findText("Row 100 tapped 0"), nullptr);

  host.tapText("Row 2 tapped 0");
  // Row 100 starts at 100 x 100 = 10000, so this offset brings it to the top of the window.
  host.scroll(scroll, {0, 10000});
  ASSERT_NE(host.findText("Row 100 tapped 0"), nullptr);
  EXPECT_LE(*bodies, 40) << "scrolling builds the rows it passes on the way, not all of them";
  host.scroll(scroll, {0, -10000});
  EXPECT_NE(host.findText("Row 2 tapped 1"), nullptr) << "a row that scrolled away keeps its state";
}

TEST(LazyStacks, RowsOfDifferentHeightsSettleToTheirRealSizes) {
  TestHost host({390, 844}, EdgeInsets{});
  host.show(ScrollView({LazyVStack(
      {.spacing = 0}, {ForEach(40, [](int i) {
        // Even rows are 150 high and odd ones 50, so a height estimated from some rows is wrong
        // for others.
        return Color::rgb(0, 0, 0).frame({}, i % 2 ? 50 : 150).accessibilityIdentifier("row" + std::to_string(i));
      })})}));
  auto* scroll = host.findType("ScrollView");
  host.scroll(scroll, {0, 2000});
  // Asks for far more than is left, so the scroll has to stop at the end of the content.
  host.scroll(scroll, {0, 10000});
  auto* last = host.findIdentifier("row39");
  ASSERT_NE(last, nullptr);
  // 20 x 150 + 20 x 50 = 4000.
  EXPECT_EQ(ScrollViewImpl::scrollState(*scroll).contentSize.height, 4000) << "every row was built on the way";
  // Rows built on the way came out shorter or longer than taken, and the offset followed them by fractions: the
  // far end stops a whole number of pixels from where the finger's last step began, within a pixel past it.
  EXPECT_LE(last->frame().maxY(), 844) << "the last row ends at the bottom of the screen";
  EXPECT_GT(last->frame().maxY(), 844 - 1 / host.tree().pixelsPerPoint())
      << "the last row ends at the bottom of the screen";
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

TEST(TextLayouts, IdenticalTextsShareOneLayoutAndDifferentOnesDoNot) {
  TestHost host;
  host.show(VStack({Text("Add to basket"), Text("Add to basket"), Text("Add to basket").bold(), Text("Remove")}));
  // Only addresses are compared: equal pointers mean one shared layout, not merely equal contents.
  // The order is that of the stack's children.
  std::vector<const TextLayout*> layouts;
  for (const auto& command : host.displayList().commands)
    if (auto* text = std::get_if<draw::Text>(&command)) layouts.push_back(text->layout.get());
  ASSERT_EQ(layouts.size(), 4u);
  EXPECT_EQ(layouts[0], layouts[1]);
  EXPECT_NE(layouts[0], layouts[2]) << "another weight is another layout";
  EXPECT_NE(layouts[0], layouts[3]);
}

}  // namespace
}  // namespace platform::ui
