#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

using namespace platform::foundation;
using namespace std::chrono_literals;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
  RunLoop loop{std::make_unique<VirtualClock>()};
};

TEST_F(RunLoopTest, TasksRunInPostingOrderIncludingNestedPosts) {
  std::vector<int> order;
  loop.post([&] {
    order.push_back(1);
    loop.post([&] { order.push_back(3); });
  });
  loop.post([&] { order.push_back(2); });
  EXPECT_EQ(loop.runUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, DelayedWorkWaitsForVirtualTimeAndCanBeCancelled) {
  std::vector<std::string> fired;
  loop.postDelayed(2s, [&] { fired.push_back("b"); });
  loop.postDelayed(1s, [&] { fired.push_back("a"); });
  auto cancelled = loop.postDelayed(1500ms, [&] { fired.push_back("never"); });
  int target = 0;
  loop.postDelayed(1s, [&] { fired.push_back("targeted"); }, &target);
  cancelled.cancel();
  loop.cancelDelayed(&target);

  loop.runUntilIdle();
  EXPECT_TRUE(fired.empty());
  loop.runFor(1s);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
  loop.runFor(1s);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(1s, true, [&](Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  loop.runFor(10s);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, OneShotTimerFiresOnce) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(2s, false, [&](Timer&) { ++ticks; });
  loop.runFor(1s);
  EXPECT_EQ(ticks, 0);
  loop.runFor(5s);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RunLoopTest, RunUntilWaitsForWorkPostedFromAnotherThread) {
  std::atomic<bool> done{false};
  std::thread worker([&] { loop.post([&] { done = true; }); });
  EXPECT_TRUE(loop.runUntil([&] { return done.load(); }, 5s));
  worker.join();
}

TEST(DispatchQueueTest, SerialQueueRunsInOrderOnItsOwnThreadAndKnowsItself) {
  DispatchQueue queue("NetworkMonitor");
  std::vector<int> order;
  bool sawItself = true;
  for (int i = 0; i < 50; ++i) {
    queue.async([&, i] {
      order.push_back(i);
      sawItself = sawItself && DispatchQueue::current() == &queue;
    });
  }
  queue.sync([] {});
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(sawItself);
  EXPECT_EQ(queue.label(), "NetworkMonitor");
}

TEST(DispatchQueueTest, MainQueueWorkRunsOnTheMainRunLoop) {
  auto& loop = RunLoop::main();
  std::atomic<bool> ranOnMain{false};
  DispatchQueue::global().async([&] { DispatchQueue::main().async([&] { ranOnMain = DispatchQueue::main().isCurrent(); }); });
  EXPECT_TRUE(loop.runUntil([&] { return ranOnMain.load(); }, 5s));
}

}  // namespace
