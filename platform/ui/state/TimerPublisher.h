/*
 * Shares one repeating main-run-loop timer among its listeners and passes them the loop's current
 * time on each tick. The first connect schedules the timer, further ones join its signal, and
 * ending the last subscription invalidates it. A later connect schedules a new timer with the same
 * interval.
 */
#pragma once

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/state/Signal.h"

namespace platform::ui {

// A repeating timer on the main run loop that runs while anyone listens (an auto-connected timer
// publisher). Copies share one timer.
class TimerPublisher {
public:
  explicit TimerPublisher(platform::foundation::Duration interval) : shared_(std::make_shared<Shared>()) {
    shared_->interval = interval;
  }

  [[nodiscard]] Subscription connect(std::function<void(const platform::foundation::TimePoint&)> callback) const {
    auto shared = shared_;
    if (!shared->timer || !shared->timer->isValid()) {
      // The shared state owns the timer, so a strong capture here would form a cycle and keep both
      // alive.
      std::weak_ptr<Shared> weak = shared;
      shared->timer = platform::foundation::RunLoop::main().scheduleTimer(
          shared->interval, true, [weak](platform::foundation::Timer&) {
            if (auto s = weak.lock()) s->signal.emit(platform::foundation::RunLoop::main().now());
          });
    }
    // std::function needs a copyable target and Subscription can only be moved, hence the shared
    // pointer around it.
    auto inner = std::make_shared<Subscription>(shared->signal.connect(std::move(callback)));
    // Holding the shared state keeps the timer running for a listener even after every
    // TimerPublisher copy is gone.
    return Subscription([shared, inner] {
      // Must come before the check below, which would otherwise still count this listener and
      // leave the timer running.
      inner->cancel();
      if (!shared->signal.hasConnections() && shared->timer) {
        shared->timer->invalidate();
        shared->timer.reset();
      }
    });
  }

  // Copies share one identity.
  const void* identity() const { return shared_.get(); }

private:
  struct Shared {
    platform::foundation::Duration interval{};
    std::shared_ptr<platform::foundation::Timer> timer;
    Signal<platform::foundation::TimePoint> signal;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform::ui
