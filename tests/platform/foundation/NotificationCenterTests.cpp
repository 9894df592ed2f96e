/*
 * Exercises a notification center that maps names to observers and calls them directly from
 * post(). Observers can be removed by token, or by letting the object returned from observe() go
 * out of scope. Much of the suite concerns what happens when the list changes or another post
 * starts while a delivery is running, and when several threads use one center.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

using namespace platform::foundation;

namespace notification_center_tests {

// Each test gets a new fixture and so an empty center; registrations cannot leak from one test to
// the next.
class NotificationCenterTest : public ::testing::Test {
protected:
  NotificationCenter center;
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderToExactNamesOnly) {
  std::vector<std::string> calls;
  center.addObserver("OrderNotification", [&](const Notification& n) { calls.push_back("first:" + n.name); });
  // Differs from the posted name in its first letter's case only, which is enough to keep it from
  // being called.
  center.addObserver("orderNotification", [&](const Notification&) { calls.push_back("wrong case"); });
  center.addObserver("OrderNotification", [&](const Notification&) { calls.push_back("second"); });
  center.addObserver("AppInOffline", [&](const Notification&) { calls.push_back("other name"); });

  center.post("OrderNotification");
  EXPECT_EQ(calls, (std::vector<std::string>{"first:OrderNotification", "second"}));
}

TEST_F(NotificationCenterTest, PassesObjectAndUserInfoAsPosted) {
  Notification received;
  std::thread::id deliveredOn;
  center.addObserver("RestaurantChatClicked", [&](const Notification& n) {
    received = n;
    deliveredOn = std::this_thread::get_id();
  });
  std::thread poster([&] {
    center.post("RestaurantChatClicked", nullptr, Json{{"order_id", "12"}, {"restaurant_id", ""}});
    // Runs on the posting thread straight after post(), so it holds only if the observer has
    // already run there. The shared variables need no lock, because the test thread reads them
    // after join().
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  });
  poster.join();
  EXPECT_TRUE(received.object.is_null());
  EXPECT_EQ(received.userInfo, (Json{{"order_id", "12"}, {"restaurant_id", ""}}));
}

TEST_F(NotificationCenterTest, ObjectFilterMatchesEqualObjectsOnly) {
  struct Case {
    Json posted;
    bool filteredObserverCalled;
  };
  const Case cases[] = {
      {"123", true}, {"124", false}, {"", false}, {nullptr, false}, {123, false},  // a number never equals the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posted.dump());
    // A new center for each row keeps observers of earlier rows, whose captured flags are gone by
    // then, from being called.
    NotificationCenter local;
    bool filtered = false;
    bool unfiltered = false;
    // The last argument is the filter: this observer is called when the posted object equals the
    // text "123". The observer without a filter must be called for each row, even when the object
    // is null.
    local.addObserver(
        "OrderNotification", [&](const Notification&) { filtered = true; }, Json("123"));
    local.addObserver("OrderNotification", [&](const Notification&) { unfiltered = true; });
    local.post("OrderNotification", c.posted);
    EXPECT_EQ(filtered, c.filteredObserverCalled);
    EXPECT_TRUE(unfiltered);
  }
}

TEST_F(NotificationCenterTest, ObserversMayChangeRegistrationsDuringDelivery) {
  std::vector<std::string> calls;
  // Declared ahead of the observers because they capture the tokens by reference and read them
  // during delivery, after addObserver has filled them in.
  ObserverToken second;
  ObserverToken self;
  self = center.addObserver("ReviewGet", [&](const Notification&) {
    calls.push_back("self-removing");
    center.removeObserver(self);
  });
  center.addObserver("ReviewGet", [&](const Notification&) {
    calls.push_back("remover");
    center.removeObserver(second);
    center.addObserver("ReviewGet", [&](const Notification&) { calls.push_back("added later"); });
  });
  second = center.addObserver("ReviewGet", [&](const Notification&) { calls.push_back("removed"); });

  center.post("ReviewGet");
  // Removal takes effect at once, so "removed" is skipped although it was registered when the post
  // began. An observer added during a delivery waits for the next post, which is why "added later"
  // first shows up in the second round.
  EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "remover"}));
  calls.clear();
  center.post("ReviewGet");
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added later"}));
}

TEST_F(NotificationCenterTest, ObserverMayPostFromInsideDelivery) {
  std::vector<std::string> calls;
  center.addObserver("SitSettingfetch", [&](const Notification&) {
    calls.push_back("outer");
    // The inner post finishes before this call returns. A center that held a non-recursive lock
    // while calling its observers would hang here.
    center.post("kFetchUserProfileData");
    calls.push_back("outer done");
  });
  center.addObserver("kFetchUserProfileData", [&](const Notification&) { calls.push_back("inner"); });
  center.post("SitSettingfetch");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "outer done"}));
}

TEST_F(NotificationCenterTest, ObservationRemovesItsObserverWhenItGoes) {
  int calls = 0;
  {
    auto observation = center.observe("ForceLogout", [&](const Notification&) { ++calls; });
    // Moving hands the registration over without doubling or dropping it: the count stays 1, and
    // the observer is removed when moved leaves the scope.
    auto moved = std::move(observation);
    center.post("ForceLogout");
    EXPECT_EQ(center.observerCount("ForceLogout"), 1u);
  }
  center.post("ForceLogout");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(center.observerCount("ForceLogout"), 0u);
  center.removeObserver(ObserverToken{9999});  // unknown tokens are ignored
}

TEST_F(NotificationCenterTest, PostsFromManyThreadsWhileObserversComeAndGo) {
  std::atomic<int> delivered{0};
  center.addObserver("AppInOffline", [&](const Notification&) { ++delivered; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) center.post("AppInOffline");
    });
  }
  // Changes the observer list while the other threads post. Its observers do nothing, so they add
  // nothing to the total.
  threads.emplace_back([&] {
    for (int i = 0; i < 500; ++i) {
      auto token = center.addObserver("AppInOffline", [](const Notification&) {});
      center.removeObserver(token);
    }
  });
  for (auto& thread : threads) thread.join();
  // The counting observer stays registered throughout, so 4 threads times 500 posts must give
  // exactly 2000 calls.
  EXPECT_EQ(delivered.load(), 2000);
}

TEST(NotificationCenterDefaultTest, DefaultCenterIsOneInstance) {
  // Compares addresses, since two equal but separate centers would not share their observers.
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace notification_center_tests
