/*
 * Tests a slot that holds one object of any single type, first alone and then as the place where
 * hosted nodes keep their state. The direct tests make, replace and clear the object, and check
 * that a request for a second type ends the process. The hosted tests let TestHost build a tree,
 * tap buttons to re-evaluate it, and read the outcome from the scroll offset or the text on
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/ui/UI.h"
#include "platform/ui/core/RetainedState.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace retained_state_test {

struct Kept {
  int value = 0;
};

TEST(RetainedState, KeepsOneObjectMadeOnFirstUse) {
  RetainedState state;
  EXPECT_TRUE(state.empty());
  EXPECT_EQ(state.find<Kept>(), nullptr);
  EXPECT_EQ(state.get<Kept>().value, 0) << "made value-initialised";
  state.get<Kept>().value = 4;
  EXPECT_EQ(state.find<Kept>()->value, 4) << "the same object on every ask";
  state.set(Kept{7});
  EXPECT_EQ(std::as_const(state).find<Kept>()->value, 7);
  state.reset();
  EXPECT_EQ(state.find<Kept>(), nullptr);
}

TEST(RetainedStateDeathTest, AskingForAnotherTypeIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RetainedState state;
  state.set(Kept{1});
  EXPECT_DEATH(state.find<double>(), "retained state was asked for as another type");
  // Storing is checked as well as reading: a slot that holds a Kept refuses a double.
  EXPECT_DEATH(state.set(2.5), "retained state was asked for as another type");
}

// A scroll view whose identity the parent can change, and a button that re-evaluates the parent only.
struct ScrollingParent : View<ScrollingParent> {
  State<int> generation{0};
  State<int> identity{0};
  AnyView body() const {
    auto g = generation;
    auto i = identity;
    return VStack({Button("rebuild", [g] { g.set(*g + 1); }), Button("new identity", [i] { i.set(*i + 1); }),
                   Text("generation " + std::to_string(*generation)),
                   ScrollView(Color::rgb(0, 0, 0).frame({}, 3000)).frame({}, 400).id(*identity)});
  }
};

// The found node is dereferenced unchecked, so call this only while the tree holds a ScrollView.
double scrollOffset(TestHost& host) { return ScrollViewImpl::scrollState(*host.findType("ScrollView")).offset.y; }

TEST(RetainedState, ABuiltInKeepsItsStateThroughUpdatesUntilItsIdentityChanges) {
  TestHost host(ScrollingParent{});
  // The content is 3000 high in a 400 window, so 250 lies well inside the 2600 of travel and is
  // not clamped.
  ASSERT_TRUE(host.scroll(host.findType("ScrollView"), {0, 250}));
  EXPECT_EQ(scrollOffset(host), 250);
  host.tapText("rebuild");
  EXPECT_NE(host.findText("generation 1"), nullptr);
  EXPECT_EQ(scrollOffset(host), 250) << "the same node, its offset kept";
  host.tapText("new identity");
  EXPECT_EQ(scrollOffset(host), 0) << "a new node starts from nothing";
}

// Its body changes its own state while it is being built, until the count reaches three.
struct CountsItselfUp : View<CountsItselfUp> {
  State<int> count{0};
  AnyView body() const {
    // The guard is what lets settle() finish: from 0 the body sets 1, 2 and 3, then stops asking
    // for another update.
    if (*count < 3) count.set(*count + 1);
    return Text("count " + std::to_string(*count));
  }
};

TEST(NodeLifecycle, AChangeMadeWhileTheNodeIsBuiltBuildsItAgain) {
  TestHost host(CountsItselfUp{});
  host.settle();
  EXPECT_NE(host.findText("count 3"), nullptr) << host.dump();
  EXPECT_FALSE(host.tree().needsUpdate());
}

}  // namespace retained_state_test
}  // namespace platform::ui
