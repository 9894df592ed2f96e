/*
 * Tests how path monitors pass network paths from a source to a handler on a chosen queue.
 * Scripted sources make the order exact, and the Linux source is checked against service roots set
 * by the test. A monitor has two outputs: currentPath(), which changes as soon as a path is
 * delivered, and the handler, which waits for its queue. Tests on a private queue therefore block
 * until paths arrive, while tests on the main queue have to run its loop themselves.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "config/BuildConfig.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinuxPathSource.h"
#include "platform/net/PathMonitor.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/net/ServiceRoot.h"

namespace path_monitor_tests {

using namespace platform::net;
using platform::foundation::DispatchQueue;
using platform::foundation::RunLoop;

// Paths a handler received, with the queue each ran on.
struct Received {
  // Guards both lists, since a handler may run on another thread than the test.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Path> paths;
  std::vector<std::string> queues;

  PathMonitor::UpdateHandler handler() {
    return [this](const Path& path) {
      // There may be no current queue, in which case an empty label is recorded so that both lists
      // keep the same length.
      DispatchQueue* queue = DispatchQueue::current();
      std::lock_guard lock(mutex);
      paths.push_back(path);
      queues.push_back(queue ? queue->label() : "");
      arrived.notify_all();
    };
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return paths.size();
  }
  // For a handler on another queue.
  bool waitFor(std::size_t n) {
    std::unique_lock lock(mutex);
    // The condition is tested before sleeping, so paths that came before the call count too. False
    // means ten seconds went by without `n` paths.
    return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return paths.size() >= n; });
  }
  // For a handler on the main queue, which this thread runs.
  bool runMainUntil(std::size_t n) {
    // Blocking as waitFor does would hold up the very thread that has to run the handler.
    return RunLoop::main().runUntil([&] { return count() >= n; }, std::chrono::seconds(10));
  }
};

constexpr Path satisfied{PathStatus::satisfied, false};
constexpr Path unsatisfied{PathStatus::unsatisfied, false};
constexpr Path waiting{PathStatus::requiresConnection, false};

TEST(PathMonitor, DeliversEveryScriptedPathInOrderOnItsQueue) {
  auto source = std::make_shared<ScriptedPathSource>();
  PathMonitor monitor(source);
  EXPECT_EQ(monitor.currentPath().status, PathStatus::requiresConnection);

  Received received;
  monitor.setPathUpdateHandler(received.handler());
  // The monitor keeps the queue it was given alive.
  monitor.start(std::make_shared<DispatchQueue>("NetworkMonitor"));
  // Two equal paths in a row are deliberate input: five delivered must give five received, so
  // repeats may not be merged.
  std::vector<Path> script{satisfied, satisfied, unsatisfied, waiting, Path{PathStatus::satisfied, true}};
  for (const Path& path : script) source->deliver(path);

  ASSERT_TRUE(received.waitFor(script.size()));
  EXPECT_EQ(received.paths, script);
  for (const std::string& label : received.queues) EXPECT_EQ(label, "NetworkMonitor");
  EXPECT_EQ(monitor.currentPath(), script.back());
}

TEST(PathMonitor, APathScriptedBeforeStartArrivesOnStart) {
  auto source = std::make_shared<ScriptedPathSource>(satisfied);
  PathMonitor monitor(source);
  Received received;
  monitor.setPathUpdateHandler(received.handler());
  monitor.start(DispatchQueue::main());
  // The handler's call is queued on main and runs once this loop turns.
  ASSERT_TRUE(received.runMainUntil(1));
  EXPECT_EQ(received.paths.front(), satisfied);
  EXPECT_EQ(received.queues.front(), "main");
}

TEST(PathMonitor, NothingArrivesAfterCancel) {
  auto source = std::make_shared<ScriptedPathSource>();
  PathMonitor monitor(source);
  Received received;
  monitor.setPathUpdateHandler(received.handler());
  monitor.start(DispatchQueue::main());
  // Main queue work waits for this thread to run the loop, so this delivery is still pending when
  // cancel() comes.
  source->deliver(satisfied);
  monitor.cancel();
  source->deliver(unsatisfied);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(received.count(), 0u) << "the delivery queued before cancel is dropped too";
  // The path delivered before cancel was taken over at once, though its handler call was dropped;
  // the one delivered after it was ignored.
  EXPECT_EQ(monitor.currentPath(), satisfied);
}

TEST(PathMonitor, TheSourceFactoryChoosesWhatADefaultMonitorWatches) {
  auto source = std::make_shared<ScriptedPathSource>(unsatisfied);
  // The factory is static and outlives this test's monitor, so it is reset at the end, after the
  // inner block has destroyed the monitor.
  PathMonitor::setSourceFactory([source] { return source; });
  {
    PathMonitor monitor;
    Received received;
    monitor.setPathUpdateHandler(received.handler());
    monitor.start(DispatchQueue::main());
    ASSERT_TRUE(received.runMainUntil(1));
    EXPECT_EQ(received.paths.front(), unsatisfied);
  }
  PathMonitor::setSourceFactory(nullptr);
}

// One scripted network watched by several monitors: each starts from the latest path and hears every later one.
TEST(PathMonitor, MonitorsOnFollowersOfOneScriptSeeItsPathsInOrder) {
  auto script = std::make_shared<ScriptedPathSource>(unsatisfied);
  PathMonitor early(script->follower());
  Received earlyPaths;
  early.setPathUpdateHandler(earlyPaths.handler());
  early.start(std::make_shared<DispatchQueue>("EarlyMonitor"));
  script->deliver(satisfied);
  // Joins after `satisfied` was delivered, so this follower starts there: it hears two paths where
  // the early one hears three, its starting path included.
  PathMonitor late(script->follower());
  Received latePaths;
  late.setPathUpdateHandler(latePaths.handler());
  late.start(std::make_shared<DispatchQueue>("LateMonitor"));
  script->deliver(unsatisfied);
  ASSERT_TRUE(earlyPaths.waitFor(3));
  ASSERT_TRUE(latePaths.waitFor(2));
  EXPECT_EQ(earlyPaths.paths, (std::vector<Path>{unsatisfied, satisfied, unsatisfied}));
  EXPECT_EQ(latePaths.paths, (std::vector<Path>{satisfied, unsatisfied}));

  // One monitor's end leaves the others on the script.
  late.cancel();
  script->deliver(satisfied);
  ASSERT_TRUE(earlyPaths.waitFor(4));
  EXPECT_EQ(earlyPaths.paths.back(), satisfied);
  // Still the last path from before its cancel, although the script has moved on to satisfied.
  EXPECT_EQ(late.currentPath(), unsatisfied);
}

class LinuxPathSourceTest : public ::testing::Test {
protected:
  // The service root is shared by the whole process, so the configured one is put back for later
  // tests.
  void TearDown() override { setServiceRoot(std::string(yumbora::config::serviceRoot())); }
};

TEST_F(LinuxPathSourceTest, AServiceOnLoopbackCountsAsReachable) {
  // Loopback as an IPv4 address, as a name and as a bracketed IPv6 address. The test starts no
  // server on these ports, so the host has to decide the answer.
  for (const char* root : {"http://127.0.0.1:8780", "http://localhost:1", "http://[::1]:8780"}) {
    setServiceRoot(root);
    EXPECT_EQ(serviceRoot(), root);
    EXPECT_EQ(LinuxPathSource::evaluate().status, PathStatus::satisfied) << root;
  }
}

TEST_F(LinuxPathSourceTest, TheFirstPathArrivesPromptlyOnStart) {
  setServiceRoot("http://127.0.0.1:8780");
  PathMonitor monitor(std::make_shared<LinuxPathSource>());
  Received received;
  monitor.setPathUpdateHandler(received.handler());
  monitor.start(DispatchQueue::main());
  // Evaluated inside start(): already current before any queue turn.
  EXPECT_EQ(monitor.currentPath().status, PathStatus::satisfied);
  // The handler, unlike currentPath(), needs the main loop to turn.
  ASSERT_TRUE(received.runMainUntil(1));
  EXPECT_EQ(received.paths.front().status, PathStatus::satisfied);
  EXPECT_FALSE(received.paths.front().isExpensive);
  monitor.cancel();
}

TEST_F(LinuxPathSourceTest, AServiceOffLoopbackNeedsAnInterface) {
  setServiceRoot("https://api.example.test");
  // Never requiresConnection: the machine's answer is yes or no.
  EXPECT_NE(LinuxPathSource::evaluate().status, PathStatus::requiresConnection);
}

}  // namespace path_monitor_tests
