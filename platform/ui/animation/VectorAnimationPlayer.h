#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/VectorAnimation.h"

namespace platform::ui {

// Plays a vector animation on the main run loop's clock, once or looping, calling `onFrame` at each frame.
class VectorAnimationPlayer {
public:
  explicit VectorAnimationPlayer(std::shared_ptr<VectorAnimation> animation);
  ~VectorAnimationPlayer();

  const std::shared_ptr<VectorAnimation>& animation() const { return animation_; }
  void play(bool loops = false, std::function<void(bool finished)> completion = {});
  // Stops where it is; a pending completion learns it did not finish.
  void stop();
  bool isPlaying() const { return timer_ != nullptr; }
  bool loops() const { return loops_; }
  std::size_t currentFrame() const { return frame_; }

  std::function<void(std::size_t frame)> onFrame{};

private:
  void tick();

  std::shared_ptr<VectorAnimation> animation_;
  std::shared_ptr<platform::foundation::Timer> timer_;
  std::function<void(bool)> completion_;
  std::size_t frame_ = 0;
  bool loops_ = false;
};

}  // namespace platform::ui
