#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Check.h"
#include "platform/ui/UI.h"

namespace platform::ui {
namespace state_checks_test {

// Its counters live in the vector's heap buffer, not in the view's own members, so no node could bind them.
struct CountersOnTheHeap : View<CountersOnTheHeap> {
  std::vector<State<int>> counters{State<int>(0)};
  AnyView body() const { return Text("Counters"); }
};

struct CounterInItsMembers : View<CounterInItsMembers> {
  State<int> counter{0};
  AnyView body() const { return Text("Counter"); }
};

TEST(StateChecksDeathTest, AStateHeldOutsideItsViewsMembersIsCaught) {
  if (!YUMBORA_DCHECK_IS_ON()) GTEST_SKIP() << "invariant checks are on in the sanitizer build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CounterInItsMembers fine;
  EXPECT_EQ(AnyView(fine).content().properties().size(), 1u);
  CountersOnTheHeap held;
  EXPECT_DEATH(AnyView{held}, "dynamic property outside its own members");
}

}  // namespace state_checks_test
}  // namespace platform::ui
