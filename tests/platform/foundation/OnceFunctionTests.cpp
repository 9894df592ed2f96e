/*
 * Covers two ownership helpers. OnceFunction owns a callable, may hold move-only captures and
 * gives them up after its single run; RunLoop accepts such tasks. WeakRef points to an object
 * through that object's WeakAnchor and reads as null once the object is gone or the anchor is
 * invalidated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/OnceFunction.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakReference.h"

namespace platform::foundation {
namespace once_function_tests {

TEST(OnceFunction, RunsOnceOwningWhatItCapturesAndReleasesItAfterTheRun) {
  auto resource = std::make_unique<std::string>("basket");
  std::weak_ptr<int> watch;
  std::string seen;
  OnceFunction<int(int)> once;
  {
    auto token = std::make_shared<int>(7);
    watch = token;
    once = [resource = std::move(resource), token = std::move(token), &seen](int add) {
      seen = *resource;
      return *token + add;
    };
  }
  ASSERT_TRUE(once);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(once(1), 8);
  EXPECT_EQ(seen, "basket");
  // The captures are destroyed by the run itself: once is still in scope, yet the only shared_ptr
  // to the token is gone.
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(once);

  std::function<void()> empty;
  // An empty std::function must give an empty OnceFunction, so that testing it tells the caller
  // there is nothing to run.
  EXPECT_FALSE(OnceFunction<void()>(empty));
  EXPECT_FALSE(OnceFunction<void()>(nullptr));
}

TEST(OnceFunctionDeathTest, ASecondRunIsCaught) {
  // This style starts the test program anew for each death check, which is safer when other
  // threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int runs = 0;
  OnceFunction<void(std::string)> completion = [&runs](std::string) { ++runs; };
  completion("done");
  EXPECT_EQ(runs, 1);
  EXPECT_DEATH(completion("again"), "ran a second time");
  OnceFunction<void()> moved = [] {};
  auto taken = std::move(moved);
  EXPECT_DEATH(moved(), "empty run-once function");
}

TEST(OnceFunction, RunLoopTasksMayOwnMoveOnlyValues) {
  RunLoop loop;
  std::vector<int> ran;
  // A lambda that owns a unique_ptr cannot be copied, so std::function could not hold it.
  auto value = std::make_unique<int>(3);
  loop.post([value = std::move(value), &ran] { ran.push_back(*value); });
  loop.postDelayed(std::chrono::seconds(0), [value = std::make_unique<int>(4), &ran] { ran.push_back(*value); });
  loop.runUntilIdle();
  EXPECT_EQ(ran, (std::vector<int>{3, 4}));
}

struct Screen {
  // The anchor lives inside the object it refers to and so ends with it.
  WeakAnchor<Screen> anchor{this};
  int refreshes = 0;
};

TEST(WeakRef, GoesNullWhenItsObjectDiesOrIsInvalidated) {
  auto screen = std::make_unique<Screen>();
  WeakRef<Screen> ref = screen->anchor.ref();
  ASSERT_TRUE(ref);
  ref->refreshes++;
  EXPECT_EQ(screen->refreshes, 1);
  screen.reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);

  Screen closing;
  auto early = closing.anchor.ref();
  // Cuts existing references while closing is still alive, for an object that should no longer be
  // reached before it is destroyed.
  closing.anchor.invalidate();
  EXPECT_EQ(early.get(), nullptr);
  EXPECT_EQ(WeakRef<Screen>().get(), nullptr);
}

}  // namespace once_function_tests
}  // namespace platform::foundation
