#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/OnceFunction.h"

namespace platform::foundation {

// Work posted to a loop or queue runs once and is then released.
using Task = OnceFunction<void()>;

class RunLoop;

// A handle to delayed work; cancel() before it runs and it never runs.
class DelayedTask {
public:
  DelayedTask() = default;
  void cancel();
  bool isCancelled() const;

private:
  friend class RunLoop;
  struct State;
  explicit DelayedTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// A repeating (or one-shot) timer on the run loop. Invalidate to stop it; the
// run loop keeps it alive while it is scheduled.
class Timer : public std::enable_shared_from_this<Timer> {
public:
  using Block = std::function<void(Timer&)>;
  void invalidate();
  bool isValid() const { return valid_; }
  Duration interval() const { return interval_; }
  // Fires the block now, as a timer's fire() does; a one-shot timer then ends.
  void fire();

private:
  friend class RunLoop;
  Timer(Duration interval, bool repeats, Block block);
  Duration interval_;
  bool repeats_;
  Block block_;
  bool valid_ = true;
  DelayedTask next_;
};

// The main thread's run loop: FIFO tasks, delayed tasks ordered by deadline
// (FIFO among equal deadlines), repeating timers.
//
// Threading: post(), postDelayed() and cancelDelayed() may be called from any
// thread; every task runs on the loop's thread (the thread that last ran it or
// bound itself with bindToCurrentThread()), one at a time, so work posted to
// the main loop never races the UI. Ownership: the loop owns each task until
// it has run or was cancelled, then releases it (and what it captured) on the
// loop's thread; a scheduled timer is kept alive by its next tick. Time comes
// from the loop's clock: steady in production, virtual in tests, where runFor()
// jumps from deadline to deadline and nothing sleeps.
class RunLoop {
public:
  // What a delayed task is to a settled app: a step still to run, a beat that goes on, or an animation's frame.
  enum class Kind { Step, Beat, Frame };

  static RunLoop& main();

  explicit RunLoop(std::unique_ptr<Clock> clock = std::make_unique<SteadyClock>());
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  void post(Task task);
  // `target` groups delayed work so cancelDelayed(target) can drop it all, as a
  // cancel-previous-perform-requests call does.
  DelayedTask postDelayed(Duration delay, Task task, const void* target = nullptr);
  // Delayed work that is the next beat of something going on for as long as it is shown (a repeating
  // timer's tick, an animated picture's next frame), not a step the app has still to take: a settled app
  // may have beats waiting, so pendingWork() leaves them out.
  DelayedTask postBeat(Duration delay, Task task, const void* target = nullptr);
  void cancelDelayed(const void* target);
  std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Timer::Block block);
  // A repeating timer that ends by itself (an animation's frames, a slide, a fade): the block invalidates it
  // once the end is drawn. Until then its next frame is under way, so a settled app has none left.
  std::shared_ptr<Timer> scheduleAnimationTimer(Duration interval, Timer::Block block);

  const Clock& clock() const { return *clock_; }
  TimePoint now() const { return clock_->now(); }

  // Replaces the clock by a virtual one and returns it (tests). Pending delayed
  // work keeps its deadlines relative to the new clock's present.
  VirtualClock& useVirtualClock();
  void useSteadyClock();

  // Runs until stop(). The calling thread becomes the loop's thread.
  void run();
  void stop();
  // Runs every task that is due now, including tasks those tasks post.
  // Returns the number of tasks run.
  std::size_t runUntilIdle();
  // Runs the loop for `span` of loop time. With a virtual clock, time jumps
  // from deadline to deadline without sleeping.
  void runFor(Duration span);
  // Runs until `done` holds, waiting for work posted by other threads (the
  // network's callbacks). Gives up after `realTimeout` of wall time. A virtual
  // clock is never advanced here: delayed work waits for runFor().
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

  // True on the thread that runs (or last ran) this loop.
  bool isLoopThread() const;
  void bindToCurrentThread();
  // Tasks that will still run: the ready ones and the delayed ones not cancelled.
  std::size_t pendingCount() const;
  // Work the app has still to do: the ready tasks and the delayed ones not cancelled, beats and animation
  // frames left out.
  std::size_t pendingWork() const;
  // Animation timers whose next frame is still to be drawn.
  std::size_t animationsUnderWay() const;

private:
  friend class DelayedTask;
  friend class Timer;
  struct Delayed {
    std::shared_ptr<DelayedTask::State> state;
    Task task;
  };
  using DelayedKey = std::pair<TimePoint, std::uint64_t>;

  DelayedTask schedule(Duration delay, Task task, const void* target, Kind kind);
  std::shared_ptr<Timer> startTimer(Duration interval, bool repeats, Kind tickKind, Timer::Block block);
  bool runOneDueTask();
  void replaceClock(std::unique_ptr<Clock> clock);
  std::optional<TimePoint> nextDeadline() const;
  void moveDueDelayedToReady(TimePoint now);
  void wake();

  std::unique_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable condition_;
  std::deque<Task> ready_;
  std::map<DelayedKey, Delayed> delayed_;
  // Targeted work moved to ready_ that may not have run yet.
  std::vector<std::shared_ptr<DelayedTask::State>> due_;
  std::uint64_t sequence_ = 0;
  std::thread::id thread_;
  bool stopRequested_ = false;
};

}  // namespace platform::foundation
