/*
 * Tests the run loop and the dispatch queues built beside it. Most loop tests use a virtual clock,
 * so runFor() moves time forward and runs what falls due without real waiting, while
 * runUntilIdle() runs what is ready and leaves the time alone. The queue tests use real threads
 * and rely on sync() or a condition variable before they read shared results. The main queue runs
 * its work on RunLoop::main(), which is shared by the whole process, so clock changes there must
 * be undone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

using namespace platform::foundation;
using namespace std::chrono_literals;

namespace run_loop_tests {

class RunLoopTest : public ::testing::Test {
protected:
  // Starts each test with its own loop and clock, which lets tests state exact times.
  RunLoop loop{std::make_unique<VirtualClock>()};
};

TEST_F(RunLoopTest, TasksRunInPostingOrderIncludingNestedPosts) {
  std::vector<int> order;
  loop.post([&] {
    order.push_back(1);
    loop.post([&] { order.push_back(3); });
  });
  loop.post([&] { order.push_back(2); });
  // The count includes the task posted from inside the first one. That task goes to the back of
  // the queue, behind 2, and still runs in the same call.
  EXPECT_EQ(loop.runUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, DelayedWorkWaitsForVirtualTimeAndCanBeCancelled) {
  std::vector<std::string> fired;
  loop.postDelayed(2s, [&] { fired.push_back("b"); });
  loop.postDelayed(1s, [&] { fired.push_back("a"); });
  auto cancelled = loop.postDelayed(1500ms, [&] { fired.push_back("never"); });
  // Only the address of this variable matters: it is the key by which cancelDelayed finds the
  // work.
  int target = 0;
  loop.postDelayed(
      1s, [&] { fired.push_back("targeted"); }, &target);
  cancelled.cancel();
  loop.cancelDelayed(&target);

  loop.runUntilIdle();
  EXPECT_TRUE(fired.empty());
  // Work due exactly at the end of the span is included, so one second is enough for "a"; "b"
  // follows when the clock reaches two.
  loop.runFor(1s);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
  loop.runFor(1s);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
  int ticks = 0;
  auto timer = loop.scheduleTimer(1s, true, [&](Timer& t) {
    // Invalidating from inside the block stops the repetition: the ticks at 1, 2 and 3 seconds
    // run, and the remaining seven seconds add none.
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
  // The flag is set by the task on the loop's thread, not by the worker, so the wait ends only
  // when the loop takes in and runs work posted from elsewhere.
  std::thread worker([&] { loop.post([&] { done = true; }); });
  EXPECT_TRUE(loop.runUntil([&] { return done.load(); }, 5s));
  worker.join();
}

TEST_F(RunLoopTest, CancellingByTargetReachesWorkThatIsDueButNotYetRun) {
  // Both are due in the same turn; the first cancels the second's target
  // before the second has run.
  std::vector<std::string> fired;
  int searchField = 0;
  int otherTarget = 0;
  loop.postDelayed(1s, [&] {
    fired.push_back("typing");
    loop.cancelDelayed(&searchField);
  });
  loop.postDelayed(
      1s, [&] { fired.push_back("search"); }, &searchField);
  loop.postDelayed(
      1s, [&] { fired.push_back("other"); }, &otherTarget);
  loop.runFor(2s);
  EXPECT_EQ(fired, (std::vector<std::string>{"typing", "other"}));
}

TEST_F(RunLoopTest, TimerCanBeFiredByHandAndInvalidatedFromItsOwnBlock) {
  int ticks = 0;
  auto oneShot = loop.scheduleTimer(5s, false, [&](Timer& timer) {
    ++ticks;
    timer.invalidate();
  });
  // Firing by hand runs the block at once without moving the clock. The block invalidates the
  // timer, so the firing planned for five seconds never comes.
  oneShot->fire();
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(oneShot->isValid());
  loop.runFor(10s);
  EXPECT_EQ(ticks, 1);

  int repeats = 0;
  auto repeating = loop.scheduleTimer(1s, true, [&](Timer&) { ++repeats; });
  repeating->fire();
  EXPECT_TRUE(repeating->isValid());
  loop.runFor(3s);
  // One firing by hand plus the ticks at 1, 2 and 3 seconds make 4, so fire() adds to the schedule
  // and does not use up a tick.
  EXPECT_EQ(repeats, 4);
  repeating->invalidate();
  loop.runFor(3s);
  EXPECT_EQ(repeats, 4);
  // An invalidated timer must leave nothing queued behind it.
  EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, EqualDeadlinesRunInPostingOrder) {
  std::vector<int> order;
  // i is captured by value because the blocks run after the loop has ended.
  for (int i = 0; i < 5; ++i) loop.postDelayed(1s, [&, i] { order.push_back(i); });
  loop.runFor(1s);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// What a settled app waits for: steps still to run, not the beats of what goes on while it is shown.
TEST_F(RunLoopTest, PendingWorkCountsStepsStillToRunButNotBeats) {
  int ran = 0;
  auto repeating = loop.scheduleTimer(1s, true, [&](Timer&) { ++ran; });
  loop.postBeat(500ms, [&] { ++ran; });
  EXPECT_EQ(loop.pendingWork(), 0u) << "a repeating timer's tick and a beat";

  loop.post([&] { ++ran; });
  auto step = loop.postDelayed(2s, [&] { ++ran; });
  loop.scheduleTimer(3s, false, [&](Timer&) { ++ran; });
  auto cancelled = loop.postDelayed(1s, [&] { ++ran; });
  // Cancelled work must leave the count at once and not linger until its deadline passes.
  cancelled.cancel();
  EXPECT_EQ(loop.pendingWork(), 3u) << "the ready task, the delayed step and the one-shot timer";

  // Runs the posted task alone. The clock stands still, so the step at two seconds and the
  // one-shot timer at three remain.
  loop.runUntilIdle();
  EXPECT_EQ(loop.pendingWork(), 2u);
  loop.runFor(2s);
  EXPECT_EQ(loop.pendingWork(), 1u);
  loop.runFor(1s);
  EXPECT_EQ(loop.pendingWork(), 0u);
  // pendingCount still includes repeating work, which pendingWork leaves out; waiting for it to
  // reach zero would never end while the timer is valid.
  EXPECT_GT(loop.pendingCount(), 0u) << "the repeating timer goes on";
  repeating->invalidate();
}

// An animation's frames are under way until its timer ends itself; an animation stopped early has none left.
TEST_F(RunLoopTest, AnAnimationTimerIsUnderWayUntilItsLastFrame) {
  int frames = 0;
  auto slide = loop.scheduleAnimationTimer(100ms, [&](Timer& timer) {
    if (++frames == 3) timer.invalidate();
  });
  auto stopped = loop.scheduleAnimationTimer(100ms, [](Timer&) {});
  EXPECT_EQ(loop.animationsUnderWay(), 2u);
  EXPECT_EQ(loop.pendingWork(), 0u) << "frames are counted apart from steps";
  // Stopping a timer from outside must lower the count immediately, without waiting for its next
  // frame.
  stopped->invalidate();
  EXPECT_EQ(loop.animationsUnderWay(), 1u) << "a stopped animation";
  loop.runFor(200ms);
  // Frames fall at 100 and 200 ms. The timer is still valid then, so it counts as under way until
  // the third frame at 300 ms invalidates it.
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(loop.animationsUnderWay(), 1u) << "between two frames";
  loop.runFor(100ms);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(loop.animationsUnderWay(), 0u) << "after the last frame";
  EXPECT_FALSE(slide->isValid());
}

TEST(DispatchQueueTest, BackgroundWorkCountsQueuedAndRunningTasksUntilTheyEnd) {
  // The counter covers all queues in the process, so the test compares against its starting value
  // instead of zero.
  const std::size_t before = DispatchQueue::backgroundWork();
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, release = false;
  {
    // The worker counts a task done just after running it, so the count is read once the queue has stopped.
    DispatchQueue queue("Counting");
    queue.async([&] {
      std::unique_lock lock(mutex);
      started = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    });
    queue.async([] {});
    {
      std::unique_lock lock(mutex);
      // Waits until the first task is really running. It then blocks on release, which keeps the
      // second task queued and the count steady while it is read.
      changed.wait(lock, [&] { return started; });
    }
    EXPECT_EQ(DispatchQueue::backgroundWork(), before + 2) << "the running task and the one behind it";
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    changed.notify_all();
    // Returns after both earlier tasks have run, since the queue takes its work in order.
    queue.sync([] {});
  }
  EXPECT_EQ(DispatchQueue::backgroundWork(), before);
}

TEST(DispatchQueueTest, CurrentNamesTheQueueOfEachThread) {
  DispatchQueue serial("NetworkMonitor");
  std::atomic<DispatchQueue*> onSerial{nullptr};
  std::atomic<DispatchQueue*> onGlobal{nullptr};
  std::atomic<bool> plainThreadHasNone{false};
  serial.sync([&] { onSerial = DispatchQueue::current(); });
  DispatchQueue::global().sync([&] { onGlobal = DispatchQueue::current(); });
  // A thread that belongs to no queue must get null, not the main queue as a fallback.
  std::thread plain([&] { plainThreadHasNone = DispatchQueue::current() == nullptr; });
  plain.join();
  EXPECT_EQ(onSerial.load(), &serial);
  EXPECT_EQ(onGlobal.load(), &DispatchQueue::global());
  EXPECT_TRUE(plainThreadHasNone.load());
  // Makes this thread the main loop's thread, so that current() answers with the main queue here.
  RunLoop::main().bindToCurrentThread();
  EXPECT_EQ(DispatchQueue::current(), &DispatchQueue::main());
}

TEST(DispatchQueueTest, DelayedWorkOnTheMainQueueFollowsTheVirtualClock) {
  auto& loop = RunLoop::main();
  loop.useVirtualClock();
  bool ran = false;
  DispatchQueue::main().asyncAfter(2s, [&] { ran = DispatchQueue::main().isCurrent(); });
  loop.runFor(1s);
  EXPECT_FALSE(ran);
  loop.runFor(1s);
  EXPECT_TRUE(ran);
  // The main loop outlives this test, and later ones that wait in real time need the steady clock
  // back.
  loop.useSteadyClock();
}

TEST(DispatchQueueTest, SerialQueueRunsInOrderOnItsOwnThreadAndKnowsItself) {
  DispatchQueue queue("NetworkMonitor");
  std::vector<int> order;
  bool sawItself = true;
  for (int i = 0; i < 50; ++i) {
    queue.async([&, i] {
      order.push_back(i);
      // No lock is needed for order or sawItself: one task runs at a time, and the test reads both
      // after sync() has returned.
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
  // Hops from a global worker back to the main queue. The inner block runs only while the main
  // loop is being turned, which runUntil does for at most five seconds.
  DispatchQueue::global().async(
      [&] { DispatchQueue::main().async([&] { ranOnMain = DispatchQueue::main().isCurrent(); }); });
  EXPECT_TRUE(loop.runUntil([&] { return ranOnMain.load(); }, 5s));
}

}  // namespace run_loop_tests
