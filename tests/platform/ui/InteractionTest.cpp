/*
 * Runs touches, presses, drags, typing and clock steps against small views in a TestHost and
 * checks what the views' closures recorded or what the tree shows afterwards. Closures write to a
 * log, counter or variable owned by the test, and a lookup by text or type after a state change
 * sees the rebuilt views. The point (195, 47 + 763 / 2.0 = 428.5) used in many tests is the centre
 * of the area in which a lone view is placed. Views with state copy their State handles into
 * closures, as the view values themselves may be replaced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace interaction_test {

TEST(Taps, ButtonsInsideAScrolledListAndWithoutAnAction) {
  std::vector<int> tapped;
  std::vector<AnyView> rows;
  // Each action copies its own i; a reference would outlive the loop variable. The tap on row 12
  // then shows that the lookup follows the scrolled position, as 12 rows of 60 points put it at
  // least 720 points down the content.
  for (int i = 0; i < 30; ++i)
    rows.push_back(Button("Row " + std::to_string(i), [&, i] { tapped.push_back(i); }).frame({}, 60));
  TestHost host(ScrollView(rows));
  host.scroll(host.findText("Row 0"), {0, 600});
  EXPECT_TRUE(host.tapText("Row 12"));
  EXPECT_EQ(tapped, (std::vector<int>{12}));

  // A button without an action still takes its tap, so the host reports true; a point off the
  // button meets nothing and gives false.
  TestHost empty(Button("Nothing", nullptr));
  EXPECT_TRUE(empty.tapText("Nothing"));
  EXPECT_FALSE(empty.tap(Point{5, 60}));
}

TEST(Taps, HighPriorityBeatsTheChildAndSimultaneousRunsAlongside) {
  std::vector<std::string> log;
  auto button = Button("Pay", [&] { log.push_back("button"); });
  struct Case {
    const char* name;
    AnyView view;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"plain", button, {"button"}},
      {"high priority on parent",
       VStack({button}).highPriorityGesture(TapGesture().onEnded([&] { log.push_back("parent"); })),
       {"parent"}},
      {"simultaneous on parent",
       VStack({button}).simultaneousGesture(TapGesture().onEnded([&] { log.push_back("parent"); })),
       {"button", "parent"}},
      {"tap gesture on the text itself", VStack({Text("Pay").onTapGesture([&] { log.push_back("text"); })}), {"text"}},
  };
  // All the closures share one log, so it is emptied before each case. Order counts in the
  // comparison: with a simultaneous gesture the button is heard before its parent.
  for (auto& c : cases) {
    log.clear();
    TestHost host(c.view);
    host.tapText("Pay");
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// A control whose action brings the tree up to date before it returns, as a presentation shown at once does:
// the tapped primitive (and the action it holds) are replaced while the tap is still being handled.
struct RebuildsOnTap : View<RebuildsOnTap> {
  enum class Wrap { Plain, HighPriority, Simultaneous };
  RebuildsOnTap(Wrap w, std::function<void()> s, std::vector<std::string>* l)
      : wrap(w), settleNow(std::move(s)), log(l) {}
  Wrap wrap;
  std::function<void()> settleNow;
  std::vector<std::string>* log;
  State<int> step{0};

  AnyView body() const {
    // Builds an action that holds copies of all it needs. settle() may replace the view and the
    // button that own the action, so going through this afterwards could read a view that is gone.
    // The State copies share one value: with both gestures running, the button takes it from 0 to
    // 1 and the parent, made in the same body call, goes on to 2.
    auto advance = [s = step, settle = settleNow, log = log](const std::string& who) {
      return [s, settle, log, who] {
        s.set(*s + 1);
        settle();
        log->push_back(who + " " + std::to_string(*s));
      };
    };
    AnyView button = Button("Step " + std::to_string(*step), advance("button"));
    AnyView around = VStack({button, Text("steps " + std::to_string(*step))});
    switch (wrap) {
      case Wrap::Plain:
        return around;
      case Wrap::HighPriority:
        return around.highPriorityGesture(TapGesture().onEnded(advance("parent")));
      case Wrap::Simultaneous:
        return around.simultaneousGesture(TapGesture().onEnded(advance("parent")));
    }
    return around;
  }
};

TEST(Taps, AnActionThatRebuildsTheTappedControlAtOnce) {
  struct Case {
    const char* name;
    RebuildsOnTap::Wrap wrap;
    std::vector<std::string> expected;
    const char* shownAfter;
  };
  std::vector<Case> cases = {
      {"button", RebuildsOnTap::Wrap::Plain, {"button 1"}, "steps 1"},
      {"high priority parent", RebuildsOnTap::Wrap::HighPriority, {"parent 1"}, "steps 1"},
      {"simultaneous parent", RebuildsOnTap::Wrap::Simultaneous, {"button 1", "parent 2"}, "steps 2"},
  };
  for (auto& c : cases) {
    std::vector<std::string> log;
    // The view needs a way to settle a host that does not exist yet, so the closure goes through a
    // pointer that is filled in after construction and before the tap.
    TestHost* current = nullptr;
    TestHost host(RebuildsOnTap(
        c.wrap, [&] { current->settle(); }, &log));
    current = &host;
    EXPECT_TRUE(host.tapText("Step 0")) << c.name;
    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_NE(host.findText(c.shownAfter), nullptr) << c.name;
  }
}

TEST(Taps, ContentShapeMakesEmptyAreasTappableAndHitTestingCanBeOff) {
  int taps = 0;
  // The two texts sit at the ends of a 300-point row, so its middle is over the spacer, where
  // nothing is drawn. The same point misses without a content shape and hits with one.
  auto gap = HStack({Text("Left"), Spacer(), Text("Right")}).frame(300, 40);
  TestHost plain(gap.onTapGesture([&] { ++taps; }));
  plain.tap(Point{195, 47 + 763 / 2.0});
  EXPECT_EQ(taps, 0);
  TestHost shaped(gap.contentShape(Rectangle()).onTapGesture([&] { ++taps; }));
  shaped.tap(Point{195, 47 + 763 / 2.0});
  EXPECT_EQ(taps, 1);
  TestHost off(Button("Off", [&] { ++taps; }).allowsHitTesting(false));
  off.tapText("Off");
  EXPECT_EQ(taps, 1);
}

TEST(Taps, AContentShapeLimitsTheHitAreaToItsOutline) {
  // A 200-point square whose content shape is a circle: its corners are outside the circle.
  Point centre{195, 47 + 763 / 2.0};
  // The circle has a radius of 100. A point 95 above the centre is inside; (-90, -90) is about 127
  // away, so outside the circle though still inside the square; 120 below is outside both.
  struct Case {
    const char* name;
    Point at;
    bool hits;
  } cases[] = {
      {"centre", centre, true},
      {"inside the circle near its edge", centre + Point{0, -95}, true},
      {"corner of the frame, outside the circle", centre + Point{-90, -90}, false},
      {"outside the frame", centre + Point{0, 120}, false},
  };
  for (const auto& c : cases) {
    int taps = 0;
    TestHost host(Color::rgb(0, 0, 0).frame(200, 200).contentShape(Circle()).onTapGesture([&] { ++taps; }));
    host.tap(c.at);
    EXPECT_EQ(taps, c.hits ? 1 : 0) << c.name;
  }
}

TEST(Drags, MinimumDistanceAndEndTranslation) {
  std::vector<Point> ended;
  int changes = 0;
  // The gesture needs 20 points of travel: (5, 5) is about 7 and is not taken, (-60, 30) is about
  // 67 and is. The changes are checked against a lower bound, so the test does not fix how many
  // steps a drag is split into.
  auto target = Color::rgb(0, 0, 0).frame(200, 200).gesture(
      DragGesture(20).onChange([&](const DragValue&) { ++changes; }).onEnded([&](const DragValue& v) {
        ended.push_back(v.translation);
      }));
  TestHost host(target);
  Point centre{195, 47 + 763 / 2.0};
  EXPECT_FALSE(host.drag(centre, centre + Point{5, 5}));
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(host.drag(centre, centre + Point{-60, 30}));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], (Point{-60, 30}));
  EXPECT_GE(changes, 1);
}

// A hold button: its gesture starts at a touch, and its first change swaps the button for another view, as a
// record button's strip replaces the controls around it.
struct HoldButton : View<HoldButton> {
  State<bool> held{false};
  std::shared_ptr<std::vector<std::string>> log;
  bool enabled = true;
  AnyView body() const {
    // Copies, so that the gesture's closures do not depend on this view value once the first
    // change has led to a new one.
    auto h = held;
    auto l = log;
    // A minimum distance of 0 makes the touch itself the first change, with a translation of 0.
    auto gesture = DragGesture(0)
                       .onChange([h, l](const DragValue& v) {
                         h.set(true);
                         l->push_back("changed " + std::to_string(int(v.translation.x)));
                       })
                       .onEnded([h, l](const DragValue& v) {
                         h.set(false);
                         l->push_back("ended " + std::to_string(int(v.translation.x)));
                       });
    AnyView face = *held ? AnyView(Color::rgb(1, 0, 0).frame(120, 60)) : AnyView(Color::rgb(0, 0, 1).frame(60, 60));
    return face.gesture(gesture).disabled(!enabled);
  }
};

TEST(Presses, StayWithTheGestureTheyBeganOnWhateverTheTreeBecomes) {
  auto log = std::make_shared<std::vector<std::string>>();
  TestHost host(HoldButton{.log = log});
  const Point centre{195, 47 + 763 / 2.0};
  EXPECT_FALSE(host.pressMove(centre)) << "no press yet";
  ASSERT_TRUE(host.pressDown(centre));
  EXPECT_TRUE(host.isPressing());
  EXPECT_EQ(*log, std::vector<std::string>{"changed 0"}) << "heard of at once";
  EXPECT_TRUE(host.pressMove(centre + Point{-40, 3}));
  // The two faces reach 30 and 60 points sideways from the centre, so at -90 the finger is off
  // both. The press goes on because it belongs to the gesture, not to the place.
  EXPECT_TRUE(host.pressMove(centre + Point{-90, 3})) << "past the view it began on";
  EXPECT_TRUE(host.pressUp(centre + Point{-100, 3}));
  EXPECT_EQ(*log, (std::vector<std::string>{"changed 0", "changed -40", "changed -90", "ended -100"}));
  EXPECT_FALSE(host.isPressing());
  EXPECT_FALSE(host.pressUp(centre)) << "lifted once";
}

TEST(Presses, GoOnlyToAnEnabledGestureThatStartsAtATouch) {
  struct Row {
    const char* name;
    AnyView view;
  };
  // One log serves all four rows and is checked after the loop, so a stray callback from any of
  // them fails the test.
  auto log = std::make_shared<std::vector<std::string>>();
  for (const Row& row :
       {Row{"a drag that needs distance", Color::rgb(0, 0, 0).frame(200, 200).gesture(DragGesture(20).onEnded(
                                              [log](const DragValue&) { log->push_back("dragged"); }))},
        Row{"a disabled hold button", AnyView(HoldButton{.log = log, .enabled = false})},
        Row{"a button", AnyView(Button("Tap", [log] { log->push_back("tapped"); }))},
        Row{"nothing", Color::rgb(0, 0, 0).frame(10, 10)}}) {
    TestHost host(row.view);
    EXPECT_FALSE(host.pressDown({195, 47 + 763 / 2.0})) << row.name;
    EXPECT_FALSE(host.isPressing()) << row.name;
  }
  EXPECT_TRUE(log->empty());
}

TEST(Drags, PullToRefreshAtTheTopOfAScrollView) {
  int refreshes = 0;
  TestHost host(ScrollView({Color::rgb(0, 0, 0).frame({}, 2000).accessibilityIdentifier("content")}).refreshable([&] {
    ++refreshes;
  }));
  Point start{195, 200};
  host.drag(start, start + Point{0, 100});
  EXPECT_EQ(refreshes, 1);
  // A drag up scrolls instead; pulling down then only scrolls back.
  host.drag(start + Point{0, 300}, start);
  // From y = 500 to 200 is 300 up, so the offset is 300. The next pull of 100 still ends 200 short
  // of the top and does not refresh.
  EXPECT_EQ(ScrollViewImpl::scrollState(*host.findType("ScrollView")).offset.y, 300);
  host.drag(start, start + Point{0, 100});
  EXPECT_EQ(refreshes, 1);
}

TEST(Drags, AScrollViewTakesADragThatStartsBetweenItsRows) {
  // Two rows with a gap between them, and room beside the narrow second row: nothing is drawn where the drags start.
  struct Case {
    const char* where;
    Point start;
  } cases[] = {{"in the gap between rows", {195, 300}}, {"beside a narrow row", {380, 700}}};
  for (const auto& c : cases) {
    int refreshes = 0;
    TestHost host(ScrollView({VStack({.spacing = 0}, {Color::rgb(0, 0, 0).frame({}, 200), Spacer().frame({}, 300),
                                                      Color::rgb(0, 0, 0).frame(100, 2000)})})
                      .refreshable([&] { ++refreshes; }));
    // Makes sure of the premise: if a view were hit here, the drag would not show that the scroll
    // view takes it by itself.
    ASSERT_EQ(host.tree().root()->hitTest(c.start), nullptr) << c.where << ": a tap there meets nothing";
    EXPECT_TRUE(host.drag(c.start, c.start + Point{0, 100})) << c.where;
    EXPECT_EQ(refreshes, 1) << c.where << ": pulled to refresh";
    EXPECT_TRUE(host.drag(c.start, c.start - Point{0, 150})) << c.where;
    EXPECT_EQ(ScrollViewImpl::scrollState(*host.findType("ScrollView")).offset.y, 150) << c.where;
  }
}

enum class Field { Email, Password };

struct SignIn : View<SignIn> {
  State<std::string> email;
  State<std::string> password;
  FocusState<std::optional<Field>> focus;
  FocusState<bool> anyEditing;
  std::shared_ptr<std::vector<std::string>> log;
  AnyView body() const {
    auto f = focus;
    auto l = log;
    auto e = email;
    // The email field feeds two focus states at once; the password field is tied only to the
    // first, so moving on to it turns anyEditing off.
    return VStack({TextField("Email", email.binding())
                       .focused(focus.equals(Field::Email))
                       .focused(anyEditing.binding())
                       .submitLabel(SubmitLabel::Next)
                       .keyboardType(KeyboardType::EmailAddress)
                       .onSubmit([f] { f.set(Field::Password); }),
                   SecureField("Password", password.binding()).focused(focus.equals(Field::Password)).onSubmit([l, e] {
                     // e is read when the form is submitted, so it gives the text typed by then
                     // and not the text at the time of this body call.
                     l->push_back("sign in " + *e);
                   }),
                   Text(*focus == Field::Email      ? "editing email"
                        : *focus == Field::Password ? "editing password"
                                                    : "idle"),
                   Text(*anyEditing ? "any on" : "any off")});
  }
};

TEST(Focus, TapsSubmitsAndProgrammaticMovesFollowTheFocusState) {
  auto log = std::make_shared<std::vector<std::string>>();
  // The first braces are for the View base, then come the members in order: email, password,
  // focus, anyEditing and log.
  TestHost host(SignIn{{}, {}, {}, {}, false, log});
  EXPECT_NE(host.findText("idle"), nullptr);
  EXPECT_FALSE(host.type("ignored"));
  host.tapText("Email");
  EXPECT_NE(host.findText("editing email"), nullptr);
  EXPECT_NE(host.findText("any on"), nullptr) << "both bindings of the input follow it";
  EXPECT_EQ(host.focusedField()->environment().keyboardType, KeyboardType::EmailAddress);
  host.type("ann@example.com");
  host.submit();
  EXPECT_NE(host.findText("editing password"), nullptr);
  EXPECT_NE(host.findText("any off"), nullptr);
  EXPECT_EQ(host.focusedField(), host.findText("Password"));
  host.type("secret");
  EXPECT_NE(host.dump().find("text=\"\u2022\u2022\u2022\u2022\u2022\u2022\""), std::string::npos);
  host.submit();
  EXPECT_EQ(*log, (std::vector<std::string>{"sign in ann@example.com"}));
}

TEST(Toggles, TapFlipsTheBinding) {
  bool on = false;
  TestHost host(Toggle("Notifications", Binding<bool>([&] { return on; }, [&](bool v) { on = v; })));
  host.tapText("Notifications");
  EXPECT_TRUE(on);
  EXPECT_EQ(host.findType("Toggle")->frame().height(), kToggleHeight);
}

struct HeightKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  // The largest value wins whatever the order of the children: 20 and 40 give 40, then 20 and 90
  // give 90.
  static void reduce(Value& value, const Value& next) { value = std::max(value, next); }
};

TEST(PreferencesTest, ChildrenValuesAreReducedAndReportedWhenTheyChange) {
  std::vector<double> reported;
  struct Screen : View<Screen> {
    State<double> tall{40};
    std::vector<double>* reported;
    AnyView body() const {
      auto t = tall;
      auto* r = reported;
      return onPreferenceChange<HeightKey>(
          VStack({preference<HeightKey>(Text("a"), 20), preference<HeightKey>(Text("b"), *tall),
                  Button("grow", [t] { t.set(90); })}),
          [r](const double& v) { r->push_back(v); });
    }
  };
  // The first report comes without any interaction, as soon as the host has built the tree; the
  // second comes once the tap raises the maximum.
  TestHost host(Screen{{}, 40, &reported});
  EXPECT_EQ(reported, (std::vector<double>{40}));
  host.tapText("grow");
  EXPECT_EQ(reported, (std::vector<double>{40, 90}));
}

TEST(TreeDump, ShowsFramesTextsColoursAndFonts) {
  TestHost host(VStack({Text("Hello").font(Font::custom("Fredoka-SemiBold", 16)).foregroundColor(Color::hex(0x00AA55)),
                        RoundedRectangle(25, CornerStyle::Continuous).fill(Color::hex(0xFF0000)).frame(100, 50)})
                    .accessibilityIdentifier("stack"));
  std::string dump = host.dump();
  // The 100-point shape is centred in a 390-point width, so it starts at (390 - 100) / 2 = 145.
  // The fragment stops before y, so the test does not depend on the height of the text.
  for (const char* expected : {"VStack (", "\"Hello\" font=Fredoka-SemiBold 16 color=#00AA55",
                               "RoundedRectangle (145, ", "fill=#FF0000 radius=25 continuous", "identifier=stack"})
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
}

TEST(TestHostClock, AdvanceRunsDelayedWorkOnTheVirtualClock) {
  struct Delayed : View<Delayed> {
    State<std::string> status{"waiting"};
    AnyView body() const {
      auto s = status;
      return Text(*status).onAppear(
          [s] { platform::foundation::RunLoop::main().postDelayed(std::chrono::seconds(30), [s] { s.set("done"); }); });
    }
  };
  TestHost host(Delayed{});
  // 29 seconds are one short of the delay; the next one reaches exactly 30, at which the work is
  // due.
  host.advance(std::chrono::seconds(29));
  EXPECT_NE(host.findText("waiting"), nullptr);
  host.advance(std::chrono::seconds(1));
  EXPECT_NE(host.findText("done"), nullptr);
}

}  // namespace interaction_test
}  // namespace platform::ui
