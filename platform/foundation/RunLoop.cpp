/*
 * Runs queued work on one thread, from a FIFO of ready tasks and a map of delayed ones sorted by
 * deadline. Delayed work moves to the FIFO once the clock reaches its deadline, and the run
 * methods pop one task at a time and call it with the mutex released. Timers are built on the same
 * path: a tick is a delayed task that schedules its successor. The mutex guards the queues and the
 * stop flag, while cancellation goes through a shared atomic flag that is read just before the
 * task would run.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <vector>

namespace platform::foundation {

// Shared by the caller's handle, the queue entry and, for targeted work that has come due, due_.
// The flags are atomic because cancel() and the running task touch them without the loop's mutex;
// target and kind are set before the state is shared.
struct DelayedTask::State {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  const void* target = nullptr;
  RunLoop::Kind kind = RunLoop::Kind::Step;
};

namespace {
std::thread::id& processMainThread() {
  static std::thread::id id;
  return id;
}

// Dynamic initialisation runs on the process's main thread before main(), so
// the main loop belongs to that thread whichever thread first asks for it.
[[maybe_unused]] const bool recordedMainThread = (processMainThread() = std::this_thread::get_id(), true);
}  // namespace

// Only marks the state. The entry stays queued, with what its task captured, until it comes due
// and is skipped; a task already running is not interrupted.
void DelayedTask::cancel() {
  if (state_) state_->cancelled = true;
}

bool DelayedTask::isCancelled() const { return state_ && state_->cancelled; }

Timer::Timer(Duration interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

void Timer::invalidate() {
  valid_ = false;
  next_.cancel();
  block_ = nullptr;
}

void Timer::fire() {
  if (!valid_) return;
  auto keepAlive = shared_from_this();
  // The block is copied because it may call invalidate(), which clears block_ while the call is
  // still in progress. keepAlive does the same for the timer itself, whose last other owner may
  // let go during the call.
  auto block = block_;
  if (block) block(*this);
  if (!repeats_) invalidate();
}

RunLoop& RunLoop::main() {
  // Allocated and never deleted, so the loop stays usable while other statics are destroyed.
  static RunLoop* loop = [] {
    auto* created = new RunLoop();
    // The recorded id is still empty if another static initialiser gets here first; the loop then
    // keeps the constructing thread.
    if (processMainThread() != std::thread::id()) created->thread_ = processMainThread();
    return created;
  }();
  return *loop;
}

RunLoop::RunLoop(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) { thread_ = std::this_thread::get_id(); }

RunLoop::~RunLoop() = default;

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(task));
  }
  wake();
}

DelayedTask RunLoop::postDelayed(Duration delay, Task task, const void* target) {
  return schedule(delay, std::move(task), target, Kind::Step);
}

DelayedTask RunLoop::postBeat(Duration delay, Task task, const void* target) {
  return schedule(delay, std::move(task), target, Kind::Beat);
}

DelayedTask RunLoop::schedule(Duration delay, Task task, const void* target, Kind kind) {
  auto state = std::make_shared<DelayedTask::State>();
  state->target = target;
  state->kind = kind;
  if (delay < Duration::zero()) delay = Duration::zero();
  {
    std::lock_guard lock(mutex_);
    // The sequence number breaks ties, so work with equal deadlines runs in the order it was
    // scheduled. The clock is read under the mutex because replaceClock may swap it.
    delayed_.emplace(DelayedKey{clock_->now() + delay, sequence_++}, Delayed{state, std::move(task)});
  }
  wake();
  return DelayedTask(state);
}

void RunLoop::cancelDelayed(const void* target) {
  std::lock_guard lock(mutex_);
  // Work already due waits in the ready queue; it has not run, so it is cancelled too.
  for (auto& state : due_) {
    if (state->target == target) state->cancelled = true;
  }
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->second.state->target == target) {
      // Marked as well as erased, so that a handle the caller kept reports isCancelled().
      it->second.state->cancelled = true;
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, Timer::Block block) {
  // A one-shot timer is a step still to come; a repeating one's ticks are beats.
  return startTimer(interval, repeats, repeats ? Kind::Beat : Kind::Step, std::move(block));
}

std::shared_ptr<Timer> RunLoop::scheduleAnimationTimer(Duration interval, Timer::Block block) {
  return startTimer(interval, true, Kind::Frame, std::move(block));
}

std::shared_ptr<Timer> RunLoop::startTimer(Duration interval, bool repeats, Kind tickKind, Timer::Block block) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
  // Each tick schedules the next one; the pending task holds the timer alive.
  auto tick = std::make_shared<std::function<void()>>();
  // A strong reference here would make the function own itself and never be freed. The queued task
  // holds the strong one, so lock() succeeds while a tick runs.
  std::weak_ptr<std::function<void()>> weakTick = tick;
  *tick = [timer, weakTick, tickKind, this]() {
    if (!timer->isValid()) return;
    // The next tick is scheduled before the block runs, so that an invalidate() inside the block
    // finds it in next_ and cancels it. The interval therefore counts from the start of a tick,
    // not from the end of the block.
    if (timer->repeats_) {
      if (auto next = weakTick.lock()) {
        timer->next_ = schedule(
            timer->interval_, [next] { (*next)(); }, nullptr, tickKind);
      }
    }
    timer->fire();
  };
  timer->next_ = schedule(
      interval, [tick] { (*tick)(); }, nullptr, tickKind);
  return timer;
}

VirtualClock& RunLoop::useVirtualClock() {
  auto clock = std::make_unique<VirtualClock>();
  auto& ref = *clock;
  replaceClock(std::move(clock));
  return ref;
}

void RunLoop::useSteadyClock() { replaceClock(std::make_unique<SteadyClock>()); }

// Pending delayed work keeps its distance from the present.
void RunLoop::replaceClock(std::unique_ptr<Clock> clock) {
  std::lock_guard lock(mutex_);
  // With the old clock at 100 s and the new one at 0 s the offset is -100 s, so work due at 105 s
  // moves to 5 s and is still 5 s away. Sequence numbers are kept, and with them the order of
  // ties.
  auto offset = clock->now() - clock_->now();
  std::map<DelayedKey, Delayed> moved;
  for (auto& [key, value] : delayed_) moved.emplace(DelayedKey{key.first + offset, key.second}, std::move(value));
  delayed_ = std::move(moved);
  clock_ = std::move(clock);
}

// The caller must hold the mutex. States whose work has finished are dropped from due_ first,
// which keeps that list from growing.
void RunLoop::moveDueDelayedToReady(TimePoint now) {
  std::erase_if(due_, [](const auto& state) { return state->finished.load(); });
  while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
    auto node = delayed_.extract(delayed_.begin());
    auto state = node.mapped().state;
    auto task = std::move(node.mapped().task);
    if (state->target) due_.push_back(state);
    ready_.push_back([state, task = std::move(task)]() mutable {
      // Tested when the task is reached, not when it came due, so a cancel made while it waits in
      // the FIFO still counts.
      if (!state->cancelled) task();
      state->finished = true;
    });
  }
}

bool RunLoop::runOneDueTask() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    moveDueDelayedToReady(clock_->now());
    if (ready_.empty()) return false;
    task = std::move(ready_.front());
    ready_.pop_front();
  }
  // Called without the mutex, which is not recursive: the task may itself post, schedule or
  // cancel.
  task();
  return true;
}

// The caller must hold the mutex. The deadline may belong to a cancelled entry, which costs an
// early wake-up and nothing more.
std::optional<TimePoint> RunLoop::nextDeadline() const {
  if (delayed_.empty()) return std::nullopt;
  return delayed_.begin()->first.first;
}

void RunLoop::wake() { condition_.notify_all(); }

void RunLoop::bindToCurrentThread() {
  std::lock_guard lock(mutex_);
  thread_ = std::this_thread::get_id();
}

bool RunLoop::isLoopThread() const {
  std::lock_guard lock(mutex_);
  return thread_ == std::this_thread::get_id();
}

std::size_t RunLoop::pendingCount() const {
  std::lock_guard lock(mutex_);
  // A cancelled delayed task (an invalidated timer's next tick) stays queued until it is due, but never runs.
  auto live =
      std::count_if(delayed_.begin(), delayed_.end(), [](const auto& entry) { return !entry.second.state->cancelled; });
  return ready_.size() + static_cast<std::size_t>(live);
}

std::size_t RunLoop::pendingWork() const {
  std::lock_guard lock(mutex_);
  auto steps = std::count_if(delayed_.begin(), delayed_.end(), [](const auto& entry) {
    return !entry.second.state->cancelled && entry.second.state->kind == Kind::Step;
  });
  return ready_.size() + static_cast<std::size_t>(steps);
}

std::size_t RunLoop::animationsUnderWay() const {
  std::lock_guard lock(mutex_);
  auto frames = std::count_if(delayed_.begin(), delayed_.end(), [](const auto& entry) {
    return !entry.second.state->cancelled && entry.second.state->kind == Kind::Frame;
  });
  // A frame that has already moved to the ready queue is not counted here until its tick schedules
  // the next one.
  return static_cast<std::size_t>(frames);
}

void RunLoop::run() {
  bindToCurrentThread();
  for (;;) {
    while (runOneDueTask()) {
      std::lock_guard lock(mutex_);
      // Tested after each task, so stop() takes effect between tasks and leaves the rest queued.
      if (stopRequested_) break;
    }
    std::unique_lock lock(mutex_);
    if (stopRequested_) {
      // Cleared on the way out so that run() can be called again.
      stopRequested_ = false;
      return;
    }
    // Work may have been posted between the last empty check and taking this lock; waiting without
    // another look could leave it lying.
    if (!ready_.empty()) continue;
    auto deadline = nextDeadline();
    // Sleeping does not advance a virtual clock, so its deadlines are no reason to wake; only a
    // post or a stop is.
    if (clock_->isVirtual() || !deadline) {
      condition_.wait(lock,
                      [&] { return stopRequested_ || !ready_.empty() || (!clock_->isVirtual() && !delayed_.empty()); });
    } else {
      auto wait = *deadline - clock_->now();
      condition_.wait_for(lock, wait, [&] { return stopRequested_ || !ready_.empty(); });
    }
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake();
}

std::size_t RunLoop::runUntilIdle() {
  bindToCurrentThread();
  std::size_t count = 0;
  while (runOneDueTask()) ++count;
  return count;
}

void RunLoop::runFor(Duration span) {
  bindToCurrentThread();
  TimePoint end = clock_->now() + span;
  for (;;) {
    runUntilIdle();
    std::unique_lock lock(mutex_);
    auto deadline = nextDeadline();
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get())) {
      if (deadline && *deadline <= end) {
        // max() keeps time from running backwards when the deadline already lies in the past. For
        // a span of 10 from time 0 with work at 3 and 12, the clock goes to 3, then to 10, and the
        // work at 12 stays queued.
        virtualClock->set(std::max(*deadline, virtualClock->now()));
        continue;
      }
      virtualClock->set(std::max(end, virtualClock->now()));
      lock.unlock();
      runUntilIdle();
      return;
    }
    TimePoint now = clock_->now();
    if (now >= end) return;
    TimePoint wakeAt = deadline ? std::min(*deadline, end) : end;
    condition_.wait_for(lock, wakeAt - now, [&] { return !ready_.empty(); });
  }
}

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout) {
  bindToCurrentThread();
  auto giveUp = std::chrono::steady_clock::now() + realTimeout;
  for (;;) {
    runUntilIdle();
    // Called with the mutex released, and before the timeout is tested, so due work gets one pass
    // even with a zero timeout.
    if (done()) return true;
    std::unique_lock lock(mutex_);
    if (!ready_.empty()) continue;
    auto now = std::chrono::steady_clock::now();
    if (now >= giveUp) return false;
    // `done` may turn true on another thread without posting anything here, so it is read again every few
    // milliseconds rather than only when a task arrives.
    auto wakeAt = std::min(giveUp, now + std::chrono::milliseconds(5));
    if (!clock_->isVirtual()) {
      if (auto deadline = nextDeadline()) {
        // The distance on the loop's clock is carried over to wall time: a deadline 2 ms off
        // shortens the 5 ms wait to 2 ms.
        auto inReal = now + (*deadline - clock_->now());
        wakeAt = std::min(wakeAt, inReal);
      }
    }
    condition_.wait_until(lock, wakeAt, [&] { return !ready_.empty(); });
  }
}

}  // namespace platform::foundation
