/*
 * Tests how long state lives and what makes a view update. Small views hold State, StateObject,
 * ObservedObject or EnvironmentObject, and a TestHost shows them, taps their buttons and finds the
 * resulting text. Shared counters and logs, held by pointer, record what happened across
 * evaluations of a body. A change made by a tap is checked directly, but one made from outside the
 * tree needs settle() first, and timers move only with advance().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace state_test {

// A control that seeds its state from its input, as many of the screens' controls do.
struct Seeded : View<Seeded> {
  // The seed is only the starting value; a later Seeded with another seed does not overwrite what
  // the node already keeps.
  explicit Seeded(int seed) : value(seed) {}
  State<int> value;
  AnyView body() const { return Text("value " + std::to_string(*value)); }
};

struct SeededParent : View<SeededParent> {
  State<int> generation{1};
  AnyView body() const {
    auto g = generation;
    // Passes 10, 20 and 30 as the generation goes from 1 to 3, so each rebuild really offers the
    // child a different seed.
    return VStack({Seeded(*generation * 10), Button("next", [g] { g.set(*g + 1); }),
                   Text("generation " + std::to_string(*generation))});
  }
};

TEST(StateLifetime, SeededStateSurvivesParentRebuildWithNewInputs) {
  TestHost host(SeededParent{});
  EXPECT_NE(host.findText("value 10"), nullptr);
  host.tapText("next");
  host.tapText("next");
  EXPECT_NE(host.findText("generation 3"), nullptr);
  EXPECT_NE(host.findText("value 10"), nullptr) << host.dump();
}

struct Counter : ObservableObject {
  // Counts constructions over the whole process, so a test that checks it must set it to 0 before
  // making its host.
  static inline int made = 0;
  Counter() { ++made; }
  // Given its owner, so that an assignment is announced through the owner's objectWillChange().
  Published<int> count{this, 0};
};

struct OwnsCounter : View<OwnsCounter> {
  StateObject<Counter> counter;
  AnyView body() const {
    // The button's closure holds this same model, so a tap changes the count that the text shows.
    auto c = counter.object();
    return VStack({Text("count " + std::to_string(*c->count)), Button("add", [c] { c->count = *c->count + 1; })});
  }
};

struct CounterHost : View<CounterHost> {
  State<int> rebuilds{0};
  State<int> identity{0};
  AnyView body() const {
    auto r = rebuilds;
    auto i = identity;
    // The identity is read into id(), so changing it replaces the OwnsCounter node and its model.
    // Changing rebuilds only evaluates this body again and leaves the node in place.
    return VStack({OwnsCounter{}.id(*identity), Button("rebuild", [r] { r.set(*r + 1); }),
                   Button("new identity", [i] { i.set(*i + 1); }), Text("rebuilt " + std::to_string(*rebuilds))});
  }
};

TEST(StateLifetime, StateObjectIsMadeOncePerIdentity) {
  Counter::made = 0;
  TestHost host(CounterHost{});
  EXPECT_EQ(Counter::made, 1);
  // Raises the count to 1 first, so that a model wrongly made anew by a rebuild would show up as
  // "count 0".
  host.tapText("add");
  host.tapText("rebuild");
  host.tapText("rebuild");
  EXPECT_NE(host.findText("rebuilt 2"), nullptr);
  EXPECT_EQ(Counter::made, 1);
  EXPECT_NE(host.findText("count 1"), nullptr) << host.dump();
  host.tapText("new identity");
  EXPECT_EQ(Counter::made, 2);
  EXPECT_NE(host.findText("count 0"), nullptr);
}

TEST(StateLifetime, StateObjectIsMadeLazilyOnFirstUse) {
  struct Unused : View<Unused> {
    StateObject<Counter> counter;
    // Never touches the counter, which is why no model is made although the view is shown.
    AnyView body() const { return Text("no model read"); }
  };
  Counter::made = 0;
  TestHost host(Unused{});
  EXPECT_EQ(Counter::made, 0);
}

struct ShowsObserved : View<ShowsObserved> {
  ObservedObject<Counter> counter;
  AnyView body() const { return Text("observed " + std::to_string(*counter->count)); }
};

struct MakesObservedEachTime : View<MakesObservedEachTime> {
  State<int> rebuilds{0};
  AnyView body() const {
    auto r = rebuilds;
    auto fresh = std::make_shared<Counter>();
    // Each evaluation makes its own model, marked with the rebuild it belongs to: 0 at first, then
    // 100. The text shows which of them the child is reading.
    fresh->count = *rebuilds * 100;
    return VStack({ShowsObserved{{}, fresh}, Button("rebuild", [r] { r.set(*r + 1); })});
  }
};

TEST(StateLifetime, ObservedObjectIsWhateverTheValueHolds) {
  Counter::made = 0;
  TestHost host(MakesObservedEachTime{});
  EXPECT_NE(host.findText("observed 0"), nullptr);
  host.tapText("rebuild");
  // Two evaluations, two models. A StateObject would have kept the first one; an ObservedObject
  // follows the value passed in.
  EXPECT_EQ(Counter::made, 2);
  EXPECT_NE(host.findText("observed 100"), nullptr);
}

TEST(StateLifetime, ObservedObjectChangesReEvaluateTheView) {
  auto model = std::make_shared<Counter>();
  TestHost host(ShowsObserved{{}, model});
  // Nothing was tapped, so the host has to be settled before the new text can be looked for.
  model->count = 5;
  host.settle();
  EXPECT_NE(host.findText("observed 5"), nullptr);
}

TEST(Published, AnnouncesBeforeEveryAssignmentEqualValuesIncluded) {
  Counter c;
  std::vector<int> seenAtAnnouncement;
  auto sub = c.objectWillChange().connect([&] { seenAtAnnouncement.push_back(*c.count); });
  c.count = 1;
  c.count = 1;
  c.count = 2;
  // The listener runs before the write and so reads the old value: writing 1, 1 and 2 is seen as
  // 0, 1 and 1. The second entry for 1 shows that a repeated value is announced too.
  EXPECT_EQ(seenAtAnnouncement, (std::vector<int>{0, 1, 1}));
  sub.cancel();
  c.count = 3;
  // The write of 3 came after cancel(), so the list still has three entries.
  EXPECT_EQ(seenAtAnnouncement.size(), 3u);
}

struct NeedsCounter : View<NeedsCounter> {
  EnvironmentObject<Counter> counter;
  // Lets a test show this view without its body touching the environment object.
  bool read = true;
  AnyView body() const {
    if (!read) return Text("not read");
    return Text("env " + std::to_string(*counter->count));
  }
};

TEST(EnvironmentObjects, FoundFromAnAncestorAndMissingOnlyFailsWhenRead) {
  auto model = std::make_shared<Counter>();
  model->count = 7;
  TestHost host(VStack({NeedsCounter{}}).environmentObject(model));
  EXPECT_NE(host.findText("env 7"), nullptr);
  model->count = 8;
  host.settle();
  EXPECT_NE(host.findText("env 8"), nullptr);

  // The empty braces stand for the View base and the counter, and false is for read. No ancestor
  // supplies a Counter, yet the view shows, because the lookup fails only when the object is read.
  TestHost quiet(NeedsCounter{{}, {}, false});
  EXPECT_NE(quiet.findText("not read"), nullptr);
  // Made empty so that the body first runs inside show(), where the exception is expected, and not
  // in a constructor outside the check.
  TestHost failing;
  EXPECT_THROW(failing.show(NeedsCounter{}), std::logic_error);
}

TEST(EnvironmentValuesInheritance, FontColourAndDisabledFlowDown) {
  int taps = 0;
  // The font and colour are set on the stack and not on the text, so finding them on the text's
  // line of the dump shows that they were inherited.
  TestHost host(VStack({Text("styled"), Button("inert", [&] { ++taps; })})
                    .font(Font::custom("Gilroy-Medium", 16))
                    .foregroundColor(Color::rgb(1, 0, 0))
                    .disabled(true)
                    .disabled(false));
  std::string dump = host.dump();
  EXPECT_NE(dump.find("\"styled\" font=Gilroy-Medium 16 color=#FF0000"), std::string::npos) << dump;
  // An inner disabled(false) cannot re-enable what an outer disabled(true) disabled.
  host.tapText("inert");
  EXPECT_EQ(taps, 0);

  // A disabled button over another still takes the touch.
  int behind = 0;
  TestHost stacked(ZStack({Button(Color::rgb(0, 0, 0).frame(100, 100), [&] { ++behind; }),
                           Button(Color::rgb(1, 0, 0).frame(100, 100), [&] { ++taps; }).disabled(true)}));
  // Both buttons are 100 by 100 and share a centre, so this point lies in each of them and the
  // later, disabled one is on top.
  stacked.tap(stacked.tree().root()->frame().center());
  // One sum covers both handlers: taps was still 0 above, so a call to either would make it
  // non-zero.
  EXPECT_EQ(behind + taps, 0);
}

struct Lifecycle {
  std::vector<std::string> events;
};

// The child's appearance and its task depend on shown, while onChange sits on the enclosing stack
// and so goes on listening when the child is gone. Everything recorded goes to the shared log and
// tokens, which outlive each copy of the view.
struct Toggled : View<Toggled> {
  std::shared_ptr<Lifecycle> log;
  State<bool> shown{true};
  State<int> value{0};
  std::shared_ptr<std::vector<CancellationToken>> tokens;
  AnyView body() const {
    auto s = shown;
    auto v = value;
    auto l = log;
    auto t = tokens;
    return VStack({If(*shown, Text("child")
                                  .onAppear([l] { l->events.push_back("appear"); })
                                  .onDisappear([l] { l->events.push_back("disappear"); })
                                  .task([t](const CancellationToken& token) { t->push_back(token); })),
                   Button("toggle", [s] { s.set(!*s); }), Button("bump", [v] { v.set(*v + 1); }),
                   Button("same", [v] { v.set(*v); })})
        .onChange<int>(*value, [l](const int& now) { l->events.push_back("changed to " + std::to_string(now)); });
  }
};

TEST(Lifecycle, AppearDisappearAndAppearAgain) {
  auto log = std::make_shared<Lifecycle>();
  auto tokens = std::make_shared<std::vector<CancellationToken>>();
  // The values follow the base and the members in order: log, shown, value, tokens. Reordering the
  // members of Toggled breaks these lists.
  TestHost host(Toggled{{}, log, true, 0, tokens});
  EXPECT_EQ(log->events, (std::vector<std::string>{"appear"}));
  host.tapText("bump");  // a parent re-evaluation is not a new appearance
  host.tapText("toggle");
  host.tapText("toggle");
  EXPECT_EQ(log->events, (std::vector<std::string>{"appear", "changed to 1", "disappear", "appear"}));
}

TEST(Lifecycle, TaskIsCancelledOnDisappear) {
  auto log = std::make_shared<Lifecycle>();
  auto tokens = std::make_shared<std::vector<CancellationToken>>();
  TestHost host(Toggled{{}, log, true, 0, tokens});
  ASSERT_EQ(tokens->size(), 1u);
  EXPECT_FALSE((*tokens)[0].isCancelled());
  host.tapText("bump");
  EXPECT_EQ(tokens->size(), 1u) << "re-evaluation does not restart the task";
  // Hiding the child cancels its token; showing it again starts a new task with a second token,
  // and the first stays in the list.
  host.tapText("toggle");
  EXPECT_TRUE((*tokens)[0].isCancelled());
  host.tapText("toggle");
  ASSERT_EQ(tokens->size(), 2u);
  EXPECT_FALSE((*tokens)[1].isCancelled());
}

TEST(Lifecycle, OnChangeSkipsTheInitialValueAndEqualAssignments) {
  auto log = std::make_shared<Lifecycle>();
  auto tokens = std::make_shared<std::vector<CancellationToken>>();
  TestHost host(Toggled{{}, log, true, 0, tokens});
  // Assigns the value it already has, 0, so nothing is logged; neither is the 0 the view starts
  // with.
  host.tapText("same");
  host.tapText("bump");
  host.tapText("bump");
  EXPECT_EQ(log->events, (std::vector<std::string>{"appear", "changed to 1", "changed to 2"}));
}

TEST(Lifecycle, OnChangeComparesAtTheNextUpdateEvenForASilentValue) {
  // The value lives outside any state, so changing it announces nothing; the next update still sees it.
  auto silent = std::make_shared<int>(0);
  auto changes = std::make_shared<std::vector<int>>();
  // Reads the silent value in its body, while tick is there only to give the test a way to have
  // the body evaluated again.
  struct Reader : View<Reader> {
    std::shared_ptr<int> silent;
    std::shared_ptr<std::vector<int>> changes;
    State<int> tick{0};
    AnyView body() const {
      auto t = tick;
      auto c = changes;
      return Button("tick", [t] { t.set(*t + 1); }).onChange<int>(*silent, [c](const int& v) { c->push_back(v); });
    }
  };
  TestHost host(Reader{{}, silent, changes});
  *silent = 42;
  // No state changed, so the body does not run and the 42 goes unnoticed. The tap on "tick" then
  // causes an evaluation, which compares 42 with the earlier 0.
  host.settle();
  EXPECT_TRUE(changes->empty());
  host.tapText("tick");
  EXPECT_EQ(*changes, (std::vector<int>{42}));
}

TEST(Bindings, ClosureBindingCallsItsSetterOncePerEdit) {
  std::string text;
  int sets = 0;
  // Both closures refer to the locals above, which are declared before the host and so outlive it.
  Binding<std::string> binding([&] { return text; },
                               [&](std::string v) {
                                 ++sets;
                                 text = std::move(v);
                               });
  TestHost host(TextField("Email", binding));
  host.tapText("Email");
  host.type("a");
  // Two characters entered in one call are one edit, hence two setter calls for the three letters
  // of "abc".
  host.type("bc");
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(sets, 2);
}

TEST(Bindings, StateBindingAndMemberBinding) {
  struct Form {
    std::string name;
    int age = 0;
  };
  State<Form> form(Form{"Ann", 30});
  // Writing through the member binding changes that one field of the stored Form and leaves the
  // age as it was. The state is used here without a host.
  auto name = form.binding().member(&Form::name);
  name.set("Bea");
  EXPECT_EQ(form->name, "Bea");
  EXPECT_EQ(form->age, 30);
}

TEST(Identity, ForEachKeepsStateWithItsElementWhenTheOrderChanges) {
  struct Row : View<Row> {
    // The argument has been moved from by the time seen is set, so seen copies the member name.
    // That relies on name being declared before seen.
    explicit Row(std::string n) : name(std::move(n)), seen(name) {}
    std::string name;
    State<std::string> seen;
    AnyView body() const { return Text(name + " first seen as " + *seen); }
  };
  struct List : View<List> {
    State<std::vector<std::string>> items{std::vector<std::string>{"a", "b"}};
    AnyView body() const {
      auto i = items;
      // Each string is its own key, so the items must differ. If state followed the position
      // instead, the first row would read "b first seen as a" after the reversal.
      return VStack({ForEach(
                         *items, [](const std::string& s) { return s; }, [](const std::string& s) { return Row(s); }),
                     Button("reverse", [i] {
                       i.set({(*i)[1], (*i)[0]});
                     })});
    }
  };
  TestHost host(List{});
  host.tapText("reverse");
  EXPECT_NE(host.findText("a first seen as a"), nullptr);
  EXPECT_NE(host.findText("b first seen as b"), nullptr);
  // Confirms that the rows did change places; without it the test would also pass if the button
  // did nothing.
  EXPECT_LT(host.findText("b first seen as b")->frame().minY(), host.findText("a first seen as a")->frame().minY());
}

TEST(Update, OnlyDirtyBodiesAreReEvaluatedOnTheNextTurn) {
  struct Leaf : View<Leaf> {
    // Held by pointer so that each copy of the view adds to the same count, which the test can
    // read.
    std::shared_ptr<int> evaluations;
    State<int> n{0};
    AnyView body() const {
      ++*evaluations;
      auto s = n;
      return Button("leaf " + std::to_string(*n), [s] { s.set(*s + 1); });
    }
  };
  struct Root : View<Root> {
    std::shared_ptr<int> rootEvaluations, leafEvaluations;
    AnyView body() const {
      ++*rootEvaluations;
      return VStack({Leaf{{}, leafEvaluations}, Text("static")});
    }
  };
  auto rootCount = std::make_shared<int>(0), leafCount = std::make_shared<int>(0);
  TestHost host(Root{{}, rootCount, leafCount});
  host.tapText("leaf 0");
  EXPECT_NE(host.findText("leaf 1"), nullptr);
  // The tap changed only the leaf's state, so the root's body ran once, for the first build, and
  // the leaf's twice.
  EXPECT_EQ(*rootCount, 1);
  EXPECT_EQ(*leafCount, 2);

  // A change waits for the main queue's next turn.
  Node* leaf = host.findType("Leaf");
  ASSERT_NE(leaf, nullptr);
  // Taken before the tap, so the comparison shows that the change led to at least one more frame.
  int frames = host.tree().frameCount();
  host.tapText("leaf 1");
  EXPECT_GT(host.tree().frameCount(), frames);
}

TEST(Publishers, OnReceiveListensOnlyWhileTheViewIsInTheTree) {
  struct Ticker : View<Ticker> {
    TimerPublisher timer{std::chrono::seconds(1)};
    // Lives outside the view, so the count can still be read after the listening text has been
    // removed.
    std::shared_ptr<int> ticks;
    State<bool> shown{true};
    AnyView body() const {
      auto t = ticks;
      auto s = shown;
      return VStack({If(*shown, Text("ticking").onReceive(timer, [t](const auto&) { ++*t; })),
                     Button("hide", [s] { s.set(false); })});
    }
  };
  auto ticks = std::make_shared<int>(0);
  TestHost host(Ticker{{}, TimerPublisher(std::chrono::seconds(1)), ticks});
  // Stops halfway between two ticks: those at 1, 2 and 3 seconds have fired, and the result does
  // not hang on one landing exactly at the end.
  host.advance(std::chrono::milliseconds(3500));
  EXPECT_EQ(*ticks, 3);
  host.tapText("hide");
  host.advance(std::chrono::seconds(5));
  // A subscription that outlived the hidden text would have counted about five more ticks by now.
  EXPECT_EQ(*ticks, 3);
}

}  // namespace state_test
}  // namespace platform::ui
