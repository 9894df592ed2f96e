/*
 * Tests a container that keeps entries up to a total number of bytes and lets the least recently
 * used go first. Each test gives it 400 bytes and entries of mostly 100, so four fit at once and a
 * fifth needs room.
 */
#include <gtest/gtest.h>

#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui {
namespace recently_used_budget_tests {

// Entries are looked up by predicate; this builds one that matches a single number.
auto is(int wanted) {
  return [wanted](int entry) { return entry == wanted; };
}

TEST(RecentlyUsedBudget, PushesOutTheLeastRecentlyUsedToMakeRoom) {
  RecentlyUsedBudget<int> kept(400);
  kept.keep(1, 100);
  kept.keep(2, 100);
  kept.keep(3, 100);
  ASSERT_NE(kept.find(is(1)), nullptr) << "1 becomes the most recently used";
  kept.keep(4, 100);
  // The fifth entry goes over 400 bytes. Finding 1 has just renewed it, so 2 is now the oldest.
  kept.keep(5, 100);
  EXPECT_EQ(kept.find(is(2)), nullptr) << "the least recently used goes first";
  EXPECT_NE(kept.find(is(1)), nullptr);
  EXPECT_NE(kept.find(is(3)), nullptr);
  EXPECT_NE(kept.find(is(4)), nullptr);
  EXPECT_NE(kept.find(is(5)), nullptr);
  // The five hits are the early lookup of 1 and the four at the end; the one miss is 2.
  EXPECT_EQ(kept.hits(), 5u);
  EXPECT_EQ(kept.misses(), 1u);
}

TEST(RecentlyUsedBudget, KeepsNothingLargerThanAQuarterOfTheBudget) {
  RecentlyUsedBudget<int> kept(400);
  kept.keep(1, 100);
  // The limit is inclusive: a quarter of 400 is 100.
  EXPECT_TRUE(kept.fits(100));
  EXPECT_FALSE(kept.fits(101));
  kept.keep(2, 101);
  EXPECT_EQ(kept.find(is(2)), nullptr);
  EXPECT_NE(kept.find(is(1)), nullptr) << "a refused entry pushes nothing out";
}

TEST(RecentlyUsedBudget, DroppingOrClearingGivesTheBytesBack) {
  RecentlyUsedBudget<int> kept(400);
  for (int entry = 1; entry <= 4; ++entry) kept.keep(entry, 100);
  kept.drop(is(1));
  EXPECT_EQ(kept.find(is(1)), nullptr);
  kept.keep(5, 100);
  EXPECT_NE(kept.find(is(2)), nullptr) << "the dropped entry's bytes made the room";
  kept.clear();
  for (int entry = 2; entry <= 5; ++entry) EXPECT_EQ(kept.find(is(entry)), nullptr);
  // Four more entries fill the whole budget again, which works only if clear() gave back all the
  // bytes.
  for (int entry = 6; entry <= 9; ++entry) kept.keep(entry, 100);
  for (int entry = 6; entry <= 9; ++entry) EXPECT_NE(kept.find(is(entry)), nullptr);
}

}  // namespace recently_used_budget_tests
}  // namespace platform::ui
