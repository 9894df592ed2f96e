/*
 * Pins the arithmetic that ties map coordinates to points in a view: projection and its inverse,
 * panning, pinching and placing a pin's label. Most cases start from one small region and one view
 * size, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/maps/MapView.h"
#include "platform/maps/MapViewRegion.h"

namespace platform::maps {
namespace map_view_region_test {

// Over the 300 by 200 view this gives 1500 points per degree of longitude and 2000 per degree of
// latitude.
const CoordinateRegion kTown{{53.8, -1.55}, {0.1, 0.2}};
const ui::Size kView{300, 200};

TEST(MapViewRegion, ProjectionPutsTheCentreInTheMiddleAndNorthUp) {
  auto centre = project(kTown.center, kTown, kView);
  EXPECT_NEAR(centre.x, 150, 1e-9);
  EXPECT_NEAR(centre.y, 100, 1e-9);
  // Half a span north and west of the centre, 53.8 + 0.05 and -1.55 - 0.1, is the top left corner;
  // y grows downwards.
  auto northWest = project({53.85, -1.65}, kTown, kView);
  EXPECT_NEAR(northWest.x, 0, 1e-9);
  EXPECT_NEAR(northWest.y, 0, 1e-9);
  auto back = unproject({75, 50}, kTown, kView);
  auto again = project(back, kTown, kView);
  EXPECT_NEAR(again.x, 75, 1e-9);
  EXPECT_NEAR(again.y, 50, 1e-9);
}

TEST(MapViewRegion, PanKeepsWhatWasUnderTheFinger) {
  ui::Point finger{100, 80};
  Coordinate under = unproject(finger, kTown, kView);
  // The drag moves the held place from 100 + 40 to 140 and from 80 - 30 to 50.
  auto moved = panned(kTown, {40, -30}, kView);
  auto now = project(under, moved, kView);
  EXPECT_NEAR(now.x, 140, 1e-9);
  EXPECT_NEAR(now.y, 50, 1e-9);
  EXPECT_EQ(moved.span, kTown.span);
}

TEST(MapViewRegion, PinchScalesTheSpansWithinTheirLimits) {
  struct Case {
    double scale;
    CoordinateSpan expected;
  };
  // The scale divides the spans, so 2 turns 0.1 into 0.05. Zero and negative scales leave the
  // region as it was.
  for (const auto& c : std::vector<Case>{{2, {0.05, 0.1}},
                                         {0.5, {0.2, 0.4}},
                                         {1e6, {kSmallestSpan, kSmallestSpan}},
                                         {1e-6, {kLargestSpan, kLargestSpan}},
                                         {0, {0.1, 0.2}},
                                         {-1, {0.1, 0.2}}}) {
    auto region = pinched(kTown, c.scale);
    EXPECT_EQ(region.span, c.expected) << c.scale;
    EXPECT_EQ(region.center, kTown.center);
  }
  EXPECT_EQ(withSpan(kTown, 0.025).span, (CoordinateSpan{0.025, 0.025}));
  auto around = regionAround({53.8, -1.55}, 3000, 3000);
  // 3000 m at roughly 111.3 km per degree is 0.02695 degrees.
  EXPECT_NEAR(around.span.latitudeDelta, 0.02695, 1e-4);
  EXPECT_GT(around.span.longitudeDelta, around.span.latitudeDelta) << "a degree of longitude is shorter up north";
}

TEST(MapViewRegion, ALabelStaysWholeInsideTheMap) {
  const ui::Size label{100, 30};
  struct Case {
    const char* name;
    ui::Point at;
    ui::Point origin;
  };
  // With a gap of 15, the first label sits at 150 - 50 = 100 and 100 - 15 - 30 = 55. At y 20 that
  // would be -25, so it goes below, at 20 + 15 = 35. The last is held to 300 - 100 = 200.
  const Case cases[] = {
      {"mid-map: centred just above the pin", {150, 100}, {100, 55}},
      {"near the top edge: below the pin", {150, 20}, {100, 35}},
      {"at the left edge: slid right", {10, 100}, {0, 55}},
      {"in the top right corner: below and slid left", {295, 5}, {200, 20}},
  };
  for (const auto& c : cases) {
    auto origin = labelOrigin(c.at, label, 15, kView);
    EXPECT_DOUBLE_EQ(origin.x, c.origin.x) << c.name;
    EXPECT_DOUBLE_EQ(origin.y, c.origin.y) << c.name;
  }
}

}  // namespace map_view_region_test
}  // namespace platform::maps
