/*
 * Steps through an animation's frames on a run loop timer. play begins at frame 0, each tick moves
 * on by one, and the completion hears true when tick reaches the end, or false when stop cuts the
 * run short.
 */
#include "platform/ui/animation/VectorAnimationPlayer.h"

#include <chrono>
#include <utility>

namespace platform::ui {

VectorAnimationPlayer::VectorAnimationPlayer(std::shared_ptr<VectorAnimation> animation)
    : animation_(std::move(animation)) {}

VectorAnimationPlayer::~VectorAnimationPlayer() {
  // The timer's callback holds a bare `this`, so it must not fire after destruction. A pending
  // completion is dropped uncalled.
  if (timer_) timer_->invalidate();
}

void VectorAnimationPlayer::play(bool loops, std::function<void(bool)> completion) {
  // A run still going ends first, and its completion hears false.
  stop();
  loops_ = loops;
  frame_ = 0;
  if (!animation_) {
    if (completion) completion(false);
    return;
  }
  completion_ = std::move(completion);
  if (onFrame) onFrame(frame_);
  // Avoids a division by zero; a rate of 25 gives 0.04 seconds.
  double rate = animation_->frameRate() > 0 ? animation_->frameRate() : 30;
  auto interval = std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(1.0 / rate));
  // Played once, the animation ends by itself and a settled app waits for its last frame; looping, it is a beat.
  auto& loop = platform::foundation::RunLoop::main();
  auto tick = [this](platform::foundation::Timer&) { this->tick(); };
  timer_ = loops ? loop.scheduleTimer(interval, true, tick) : loop.scheduleAnimationTimer(interval, tick);
}

void VectorAnimationPlayer::stop() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
  // The member is emptied before the call, so the completion can start a new run without its own
  // completion being wiped afterwards.
  if (auto done = std::exchange(completion_, nullptr)) done(false);
}

// With three frames played once, play shows 0 and two ticks show 1 and 2, the second ending the
// run; looping, 0 follows 2. A single frame ends at the first tick.
void VectorAnimationPlayer::tick() {
  std::size_t last = animation_->frameCount() - 1;
  if (frame_ < last) {
    ++frame_;
  } else if (loops_) {
    frame_ = 0;
  }
  if (onFrame) onFrame(frame_);
  if (frame_ == last && !loops_) {
    timer_->invalidate();
    timer_.reset();
    if (auto done = std::exchange(completion_, nullptr)) done(true);
  }
}

}  // namespace platform::ui
