/*
 * Feeds NetworkManager scripted paths and checks its status, its cost flag, the notification it
 * posts and the line it logs. Each test builds its own manager and source, apart from the shared
 * manager of the base fixture. A delivered path reaches the fixture's observer on the main queue,
 * so a test has to turn the main loop before it can see the post counted.
 */
#include <gtest/gtest.h>

#include "network/NetworkManager.h"
#include "network/NotificationNames.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {
namespace network_manager_tests {

using platform::foundation::NotificationCenter;
using platform::net::Path;
using platform::net::PathStatus;

// The observer is registered after the base SetUp, which delivers a path through the shared
// manager and settles. Registered earlier, it could count that post as well.
class NetworkManagerTest : public NetworkTest {
protected:
  void SetUp() override {
    NetworkTest::SetUp();
    observation_ = NotificationCenter::defaultCenter().observe(std::string(NotificationName::appInOffline),
                                                               [this](const auto& notification) {
                                                                 EXPECT_TRUE(notification.object.is_null());
                                                                 EXPECT_EQ(currentQueue(), Queue::Main);
                                                                 ++posts_;
                                                               });
  }

  platform::foundation::NotificationObservation observation_;
  // Needs no lock: the observer runs on the main queue, which the base fixture binds to the test's
  // own thread.
  int posts_ = 0;
};

TEST_F(NetworkManagerTest, BeforeTheFirstPathTheStatusRequiresConnection) {
  auto source = std::make_shared<platform::net::ScriptedPathSource>();
  NetworkManager manager(source);
  EXPECT_EQ(manager.status(), PathStatus::requiresConnection);
  // The cost flag starts as true, before any path has said so. Starting to monitor without a
  // delivery neither changes the status nor posts.
  EXPECT_TRUE(manager.isReachableOnCellular());
  manager.startMonitoring();
  settle();
  EXPECT_EQ(manager.status(), PathStatus::requiresConnection);
  EXPECT_EQ(posts_, 0);
}

TEST_F(NetworkManagerTest, EveryPathUpdatePostsAndLogsItsCostFlag) {
  auto source = std::make_shared<platform::net::ScriptedPathSource>();
  NetworkManager manager(source);
  manager.startMonitoring();
  // The first two paths are identical on purpose: an unchanged path must still post and log, which
  // makes four posts in all.
  const Path updates[] = {{PathStatus::satisfied, false},
                          {PathStatus::satisfied, false},
                          {PathStatus::unsatisfied, true},
                          {PathStatus::requiresConnection, false}};
  int expectedPosts = 0;
  std::vector<std::string> expectedLines;
  for (const auto& path : updates) {
    source->deliver(path);
    ++expectedPosts;
    expectedLines.push_back(path.isExpensive ? "true" : "false");
    // The line is written after the post is scheduled, so wait for both.
    ASSERT_TRUE(runUntil([&] { return posts_ == expectedPosts && log_->lines().size() == expectedLines.size(); }));
    EXPECT_EQ(manager.status(), path.status);
    // The answer follows the cost flag alone, so the third path gives true although it is
    // unsatisfied.
    EXPECT_EQ(manager.isReachableOnCellular(), path.isExpensive);
  }
  EXPECT_EQ(log_->lines(), expectedLines);
  EXPECT_EQ(posts_, 4);
}

}  // namespace network_manager_tests
}  // namespace yumbora::testing
