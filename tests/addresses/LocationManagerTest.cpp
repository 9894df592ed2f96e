// The one-shot location service of the app: permission on the first request, one fix per request, refusals
// and a device that finds no position.
#include "addresses/LocationManager.h"

#include "app/ProgramOptions.h"

#include "tests/addresses/AddressFixture.h"

namespace yumbora {
namespace location_manager_test {

using address_testing::AddressTest;
using platform::location::AuthorizationStatus;
using platform::location::Location;
using platform::location::LocationDevice;

// Counts how often a request's handler runs and what the manager held at that moment, while a
// scripted device plays the diner and the positioning. Each run of a counting() handler raises
// runs and adds the manager's location to seen, so seen.back() belongs to the latest run.
// scripted() comes before the request it is meant for: nullopt leaves the prompt open until
// answerPrompt(), while a status is the answer the prompt gets. The handlers hold a bare pointer
// to the test, so they may run only while it lives.
struct LocationManagerTest : AddressTest {
  int runs = 0;
  std::vector<std::optional<Location>> seen;
  std::function<void()> counting() {
    return [this] {
      ++runs;
      seen.push_back(LocationManager::shared().location);
    };
  }
  void scripted(std::optional<AuthorizationStatus> answer) {
    LocationDevice::shared().promptAnswer = answer;
    LocationDevice::shared().useScriptedFixes();
  }
};

TEST_F(LocationManagerTest, TheFirstRequestWaitsForThePromptThenRunsOnceWithTheFix) {
  scripted(std::nullopt);
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  EXPECT_TRUE(LocationDevice::shared().isPromptShowing());
  EXPECT_EQ(runs, 0) << "nothing runs before the diner answers";
  LocationDevice::shared().answerPrompt(AuthorizationStatus::authorizedWhenInUse);
  settle();
  ASSERT_TRUE(LocationDevice::shared().isUpdating());
  // Two positions in one delivery tell the last from the first: a manager that took the first
  // would leave {1, 1} in seen.
  LocationDevice::shared().deliverFix({Location{{1, 1}}, Location{{53.8, -1.55}}});
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.back(), (Location{{53.8, -1.55}})) << "the last of several positions";
  EXPECT_FALSE(LocationDevice::shared().isUpdating()) << "updates stop at the first delivery";
  EXPECT_FALSE(LocationManager::shared().locationFetched) << "the handler is cleared";
  // With the handler cleared and updates stopped, a further delivery has nobody to call, so runs
  // has to stay at 1.
  LocationDevice::shared().deliverFix({Location{{2, 2}}});
  settle();
  EXPECT_EQ(runs, 1);
}

TEST_F(LocationManagerTest, ARefusedPromptRunsTheHandlerWithoutAFixAndKeepsIt) {
  scripted(AuthorizationStatus::denied);
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.back(), std::nullopt);
  EXPECT_TRUE(LocationManager::shared().locationFetched) << "a refused request keeps its handler";
  // There is no settle() before the next check: the refusal is already known, so the handler has
  // to run inside startLocationUpdate() itself, taking runs from 1 to 2.
  LocationManager::shared().startLocationUpdate(counting());
  EXPECT_EQ(runs, 2) << "later requests run at once while refused";
  EXPECT_EQ(LocationDevice::shared().promptCount(), 1) << "the prompt is asked for once";
}

TEST_F(LocationManagerTest, OnlyTheSecondOfTwoWaitingRequestsRuns) {
  scripted(AuthorizationStatus::authorizedWhenInUse);
  int first = 0;
  // The manager holds a single handler, so the next request replaces this one before a fix arrives
  // and first stays 0.
  LocationManager::shared().startLocationUpdate([&] { ++first; });
  settle();
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  LocationDevice::shared().deliverFix({Location{{53.8, -1.55}}});
  settle();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(runs, 1);
}

TEST_F(LocationManagerTest, AnOldFixStaysForARequestRefusedLater) {
  scripted(AuthorizationStatus::authorizedWhenInUse);
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  LocationDevice::shared().deliverFix({Location{{53.8, -1.55}}});
  settle();
  // Withdrawing permission does not wipe the stored location. The second handler still sees the
  // old fix, and only locationAllow being false tells a caller that it is not a fresh one.
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::denied);
  settle();
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(seen.back(), (Location{{53.8, -1.55}}));
  EXPECT_FALSE(LocationManager::shared().locationAllow);
}

TEST_F(LocationManagerTest, ADeviceThatFindsNoPositionRunsTheHandlerOnceSoNoScreenWaitsForEver) {
  deviceAt(address_testing::kMarketStreet);
  // Permission stays granted here, so locationAllow ends true and the handler is cleared after its
  // run, unlike after a refusal, which keeps it.
  LocationDevice::shared().useNoFix();
  LocationManager::shared().startLocationUpdate(counting());
  settle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.back(), std::nullopt);
  EXPECT_TRUE(LocationManager::shared().locationAllow);
  EXPECT_FALSE(LocationManager::shared().locationFetched);
}

TEST_F(LocationManagerTest, ThePermissionStepAloneAsksWithoutAHandler) {
  scripted(std::nullopt);
  LocationManager::shared().askPermission();
  EXPECT_TRUE(LocationManager::shared().hasAskForPermission);
  EXPECT_TRUE(LocationDevice::shared().isPromptShowing());
}

TEST_F(LocationManagerTest, TheProgramsFixOrItsAbsenceSetsTheDeviceUp) {
  configuredLocationFix() = LocationFix{53.8, -1.55};
  configureDeviceLocation();
  LocationManager::shared().startLocationUpdate(counting());
  ASSERT_TRUE(waitUntil([&] { return runs == 1; }));
  EXPECT_EQ(seen.back(), (Location{{53.8, -1.55}}));

  // The manager keeps its last location, so without a new one the second half could still see the
  // first fix instead of nullopt. runs and seen belong to the test and carry over, which is why
  // the next wait is for 2.
  configuredLocationFix().reset();
  LocationDevice::shared().reset();
  LocationManager::resetShared();
  configureDeviceLocation();
  LocationManager::shared().startLocationUpdate(counting());
  ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
  EXPECT_EQ(seen.back(), std::nullopt) << "no --location: permission refused";
}

}  // namespace location_manager_test
}  // namespace yumbora
