/*
 * Loads vector animations by name or from JSON text, renders single frames of them, and plays them
 * on a clock the tests move by hand. The playback tests share a fixture that binds the main
 * RunLoop to the test thread and drains it afterwards. A completion callback records how a run
 * ended: true for one that reached its last frame, false for one that was stopped or had nothing
 * to play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/VectorAnimation.h"
#include "platform/ui/animation/VectorAnimationPlayer.h"

namespace platform::ui {
namespace animation_vector_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;

// Only the top byte decides, whatever the lower 24 bits hold: 0x01000000 counts, 0x00FFFFFF does
// not.
std::size_t paintedPixels(const std::vector<std::uint32_t>& pixels) {
  return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24; }));
}

TEST(AnimationFiles, EachNamedAnimationLoadsAndMoves) {
  for (const char* name : {"connection_lost", "maintenance", "no_message"}) {
    auto animation = VectorAnimation::named(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_GT(animation->frameCount(), 1u) << name;
    EXPECT_GT(animation->duration(), 0) << name;
    EXPECT_EQ(animation->size(), (Size{200, 200})) << name;
    auto first = animation->render(0, 100, 100);
    // The index is rounded down, so 90 frames give frame 30. Fewer than three frames would give
    // frame 0 again and fail the comparison with first.
    auto middle = animation->render(animation->frameCount() / 3, 100, 100);
    EXPECT_GT(paintedPixels(middle), 100u) << name;
    EXPECT_NE(first, middle) << name << " does not change between frames";
    // Past the end renders the last frame.
    EXPECT_EQ(animation->render(100000, 10, 10), animation->render(animation->frameCount() - 1, 10, 10)) << name;
  }
}

TEST(AnimationFiles, MissingOrMalformedFilesGiveNothing) {
  EXPECT_EQ(VectorAnimation::named("no_such_animation"), nullptr);
  struct Case {
    const char* name;
    std::string json;
  } cases[] = {{"empty", ""},
               {"not json", "{\"v\":"},
               {"no frames", R"({"v":"5.7.4","fr":30,"ip":0,"op":0,"w":10,"h":10,"layers":[]})"}};
  for (const auto& c : cases)
    EXPECT_EQ(VectorAnimation::fromJson(c.json, std::string("bad-") + c.name), nullptr) << c.name;
}

struct AnimationPlayback : ::testing::Test {
  void SetUp() override {
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
  }
  // The main loop outlives the test, so work still queued is run here rather than in the next one.
  void TearDown() override { RunLoop::main().runUntilIdle(); }
};

TEST_F(AnimationPlayback, PlaysOnceToTheLastFrameOnTheVirtualClock) {
  VectorAnimationPlayer player(VectorAnimation::named("no_message"));
  std::vector<bool> finished;
  std::size_t frames = 0;
  player.onFrame = [&](std::size_t) { ++frames; };
  player.play(false, [&](bool done) { finished.push_back(done); });
  // The extra half second leaves room for the last frame and the callback: a 2 s animation gets
  // 2.5 s of virtual time.
  RunLoop::main().runFor(std::chrono::duration_cast<platform::foundation::Duration>(
      std::chrono::duration<double>(player.animation()->duration() + 0.5)));
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_EQ(player.currentFrame(), player.animation()->frameCount() - 1);
  EXPECT_EQ(frames, player.animation()->frameCount());
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(AnimationPlayback, LoopsUntilStoppedAndAMissingAnimationFailsAtOnce) {
  VectorAnimationPlayer player(VectorAnimation::named("connection_lost"));
  std::vector<bool> finished;
  player.play(true, [&](bool done) { finished.push_back(done); });
  RunLoop::main().runFor(5s);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(finished.empty());
  // The loop is not run again before the check, so stop() has to report from within the call.
  player.stop();
  EXPECT_EQ(finished, std::vector<bool>{false});

  VectorAnimationPlayer none(nullptr);
  // Starts as true, so only a callback given false can make the check below pass.
  bool reported = true;
  none.play(true, [&](bool done) { reported = done; });
  EXPECT_FALSE(reported);
  EXPECT_FALSE(none.isPlaying());
}

}  // namespace animation_vector_test
}  // namespace platform::ui
