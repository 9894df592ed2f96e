// Directions: the offline road estimate and the scripted backend tests use.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/Directions.h"
#include "platform/maps/OfflineDirectionsBackend.h"
#include "platform/maps/ScriptedDirectionsBackend.h"

namespace platform::maps {
namespace directions_tests {

using platform::foundation::RunLoop;

// Counts the completions as well as keeping the last one, so an answer that never comes or comes
// twice is seen.
struct Outcome {
  int calls = 0;
  std::optional<DirectionsResponse> response;
  std::optional<DirectionsError> error;
};

// The completion holds a reference to the outcome, so the outcome must stay alive until the
// completion has run. The tests turn the run loop before their outcomes go out of scope.
DirectionsCompletion recordInto(Outcome& outcome) {
  return [&outcome](std::optional<DirectionsResponse> response, std::optional<DirectionsError> error) {
    ++outcome.calls;
    outcome.response = std::move(response);
    outcome.error = std::move(error);
  };
}

class DirectionsTest : public ::testing::Test {
protected:
  void SetUp() override { RunLoop::main().bindToCurrentThread(); }
  void TearDown() override {
    // Queued work runs first, while the backend the test installed is still in place. Replacing it
    // with null then keeps a scripted backend from answering the next test.
    RunLoop::main().runUntilIdle();
    Directions::replaceBackend(nullptr);
  }
};

TEST_F(DirectionsTest, CoordinatesAreValidOnlyWithinTheEarthsRanges) {
  // The limits themselves are valid: 90 and 180 pass, 90.01 and 180.5 do not. Not-a-number and
  // infinity must be refused as well.
  struct Case {
    double latitude, longitude;
    bool valid;
  } cases[] = {
      {0, 0, true},      {53.8, -1.56, true}, {90, 180, true}, {-90, -180, true},
      {90.01, 0, false}, {0, 180.5, false},   {NAN, 0, false}, {0, INFINITY, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ((LocationCoordinate{c.latitude, c.longitude}.isValid()), c.valid) << c.latitude << ", " << c.longitude;
}

TEST_F(DirectionsTest, GreatCircleDistancesMatchKnownLengths) {
  // Lengths and tolerances are in metres. On a sphere a degree of longitude at the equator is as
  // long as a degree of latitude, so those two cases expect the same value.
  struct Case {
    LocationCoordinate from, to;
    double metres, tolerance;
  } cases[] = {
      {{0, 0}, {0, 0}, 0, 1e-9},
      // One degree of the equator: the earth's circumference over 360.
      {{0, 0}, {0, 1}, 2 * M_PI * OfflineDirectionsBackend::kEarthRadius / 360, 1e-6},
      {{0, 0}, {1, 0}, 2 * M_PI * OfflineDirectionsBackend::kEarthRadius / 360, 1e-6},
      // London to Paris, about 344 km in a straight line.
      {{51.5074, -0.1278}, {48.8566, 2.3522}, 343'560, 1'000},
      // Half the world round.
      {{0, 0}, {0, 180}, M_PI * OfflineDirectionsBackend::kEarthRadius, 1e-3},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(OfflineDirectionsBackend::greatCircleDistance(c.from, c.to), c.metres, c.tolerance);
    // The way back must measure the same, which catches a formula that mixes up the latitudes of
    // the two ends.
    EXPECT_NEAR(OfflineDirectionsBackend::greatCircleDistance(c.to, c.from), c.metres, c.tolerance);
  }
}

TEST_F(DirectionsTest, TheOfflineBackendAnswersOneRoadLikeRouteOnALaterTurn) {
  Outcome outcome;
  // The Directions object is a temporary, gone at the end of this statement, and the completion
  // must still arrive. No backend is installed here, so this also shows that the offline one is
  // the default.
  Directions({LocationCoordinate{53.80, -1.56}, LocationCoordinate{53.83, -1.60}}).calculate(recordInto(outcome));
  EXPECT_EQ(outcome.calls, 0) << "never completes inside calculate()";
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.response);
  EXPECT_FALSE(outcome.error);
  ASSERT_EQ(outcome.response->routes.size(), 1u);
  const double straight = OfflineDirectionsBackend::greatCircleDistance({53.80, -1.56}, {53.83, -1.60});
  // The estimate is the straight line times a constant factor, so it grows with the distance and
  // knows nothing of real roads.
  EXPECT_DOUBLE_EQ(outcome.response->routes[0].distance, straight * OfflineDirectionsBackend::kRoadFactor);
}

TEST_F(DirectionsTest, TheOfflineBackendRefusesRequestsItCannotRoute) {
  // A missing source is filled in from the current location and is refused only when that is
  // unknown too; a missing destination has no such replacement. Coordinates that are present must
  // also be valid.
  struct Case {
    const char* name;
    DirectionsRequest request;
    bool knowsCurrentLocation;
    bool routed;
  } cases[] = {
      {"no source, location unknown", {std::nullopt, LocationCoordinate{53.8, -1.5}}, false, false},
      {"no source, location known", {std::nullopt, LocationCoordinate{53.8, -1.5}}, true, true},
      {"no destination", {LocationCoordinate{53.8, -1.5}, std::nullopt}, false, false},
      {"source out of range", {LocationCoordinate{153.8, -1.5}, LocationCoordinate{53.8, -1.5}}, false, false},
      {"destination not a number", {LocationCoordinate{53.8, -1.5}, LocationCoordinate{NAN, 0}}, false, false},
  };
  for (const auto& c : cases) {
    // An empty CurrentLocation function stands for an unknown location. Both branches name the
    // type because a lambda and an empty function have no common type for the conditional to pick.
    OfflineDirectionsBackend backend(c.knowsCurrentLocation ? OfflineDirectionsBackend::CurrentLocation([] {
      return LocationCoordinate{53.79, -1.55};
    })
                                                            : OfflineDirectionsBackend::CurrentLocation());
    Outcome outcome;
    backend.calculate(c.request, recordInto(outcome));
    RunLoop::main().runUntilIdle();
    // A refusal completes exactly once too, with an error and no response, so a caller never waits
    // in vain.
    ASSERT_EQ(outcome.calls, 1) << c.name;
    EXPECT_EQ(outcome.response.has_value(), c.routed) << c.name;
    EXPECT_EQ(outcome.error.has_value(), !c.routed) << c.name;
    if (outcome.error) EXPECT_FALSE(outcome.error->localizedDescription.empty()) << c.name;
  }
}

TEST_F(DirectionsTest, TheScriptedBackendKeepsRequestsUntilTheTestAnswersThemInOrder) {
  auto owned = std::make_unique<ScriptedDirectionsBackend>();
  // Directions takes ownership of the backend in the next statement. This plain pointer stays
  // valid until TearDown replaces the backend, and the test uses it to inspect and answer
  // requests.
  auto* scripted = owned.get();
  Directions::replaceBackend(std::move(owned));

  Outcome first, second;
  Directions({std::nullopt, LocationCoordinate{1, 2}}).calculate(recordInto(first));
  Directions({LocationCoordinate{3, 4}, LocationCoordinate{5, 6}}).calculate(recordInto(second));
  // Running the loop dry proves that the scripted backend answers nothing by itself: both requests
  // are still pending afterwards.
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(first.calls + second.calls, 0);
  ASSERT_EQ(scripted->requests().size(), 2u);
  EXPECT_FALSE(scripted->requests()[0].source);
  EXPECT_EQ(scripted->requests()[1].source->latitude, 3);
  EXPECT_EQ(scripted->pendingCount(), 2u);

  // Each answer goes to the oldest pending request, so the two routes belong to first and the
  // failure to second. The third attempt finds no request and returns false.
  EXPECT_TRUE(scripted->respond({{Route{1609.344}, Route{2000}}}));
  EXPECT_TRUE(scripted->fail({"No route"}));
  EXPECT_FALSE(scripted->respond({})) << "nothing left to answer";
  // respond and fail only queue the completions; the outcomes change when the loop runs.
  EXPECT_EQ(first.calls, 0) << "answers arrive on the main queue";
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(first.calls, 1);
  ASSERT_TRUE(first.response);
  EXPECT_EQ(first.response->routes.size(), 2u);
  ASSERT_EQ(second.calls, 1);
  ASSERT_TRUE(second.error);
  EXPECT_EQ(second.error->localizedDescription, "No route");
}

}  // namespace directions_tests
}  // namespace platform::maps
