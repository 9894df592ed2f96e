#pragma once

#include <functional>

namespace platform::ui::uikit {

// Block animations on the main run loop's clock. The changes take effect at once (what is drawn jumps to
// the end state); the completion runs, finished, when the delay and duration have passed.
void animate(double duration, double delay, std::function<void()> animations,
             std::function<void(bool finished)> completion = {});
inline void animate(double duration, std::function<void()> animations,
                    std::function<void(bool finished)> completion = {}) {
  animate(duration, 0, std::move(animations), std::move(completion));
}
// Runs `changes` with animations off.
void performWithoutAnimation(const std::function<void()>& changes);

}  // namespace platform::ui::uikit
