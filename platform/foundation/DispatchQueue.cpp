/*
 * Runs tasks either on the main run loop or on worker threads owned by the queue. The main queue
 * hands its work to RunLoop, while the others keep a list of ready tasks and a map of delayed ones
 * under one mutex, which workerLoop() empties. A thread-local pointer records whose task is
 * running, and a process-wide counter tracks work off the main queue.
 */
#include "platform/foundation/DispatchQueue.h"

#include <atomic>
#include <future>

namespace platform::foundation {

namespace {
thread_local DispatchQueue* currentQueue = nullptr;

// Restores the previous queue instead of null, because scopes can nest: a main task that calls
// sync() on the main queue runs further tasks inside it.
struct CurrentQueueScope {
  DispatchQueue* previous;
  explicit CurrentQueueScope(DispatchQueue* queue) : previous(currentQueue) { currentQueue = queue; }
  ~CurrentQueueScope() { currentQueue = previous; }
};

std::atomic<std::size_t> backgroundTasks{0};
}  // namespace

std::size_t DispatchQueue::backgroundWork() { return backgroundTasks.load(); }

DispatchQueue& DispatchQueue::main() {
  // Never deleted, so the queue stays usable while static objects are being destroyed.
  static DispatchQueue* queue = new DispatchQueue("main", Kind::Main, 0);
  return *queue;
}

DispatchQueue& DispatchQueue::global() {
  static DispatchQueue* queue = new DispatchQueue("global", Kind::Global, 4);
  return *queue;
}

DispatchQueue* DispatchQueue::current() {
  if (currentQueue) return currentQueue;
  // Code on the loop's thread counts as being on the main queue even outside a task.
  if (RunLoop::main().isLoopThread()) return &main();
  return nullptr;
}

DispatchQueue::DispatchQueue(std::string label) : DispatchQueue(std::move(label), Kind::Serial, 1) {}

DispatchQueue::DispatchQueue(std::string label, Kind kind, int threads) : label_(std::move(label)), kind_(kind) {
  // The threads start once all members are set, as the loop reads them at once. The main queue has
  // none, and a serial queue's single thread keeps its tasks in order.
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

// Ready tasks still run before the workers stop; delayed tasks that are not yet due are dropped.
DispatchQueue::~DispatchQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  condition_.notify_all();
  for (auto& worker : workers_) {
    if (worker.get_id() == std::this_thread::get_id()) {
      worker.detach();
    } else {
      worker.join();
    }
  }
}

void DispatchQueue::async(Task task) {
  if (kind_ == Kind::Main) {
    RunLoop::main().post([this, task = std::move(task)]() mutable {
      CurrentQueueScope scope(this);
      task();
    });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Counted before a worker can take the task, so the count cannot drop below zero.
    ++backgroundTasks;
    tasks_.push_back(std::move(task));
  }
  condition_.notify_one();
}

void DispatchQueue::asyncAfter(Duration delay, Task task) {
  if (kind_ == Kind::Main) {
    RunLoop::main().postDelayed(delay, [this, task = std::move(task)]() mutable {
      CurrentQueueScope scope(this);
      task();
    });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
  }
  // The new task may be due before the one the workers are waiting for, so all of them look at the
  // deadlines again.
  condition_.notify_all();
}

void DispatchQueue::sync(Task task) {
  std::promise<void> finished;
  auto done = finished.get_future();
  async([&] {
    task();
    finished.set_value();
  });
  // Blocking the loop's own thread would keep the task from ever starting, so the loop is run from
  // here until it is done.
  if (kind_ == Kind::Main && RunLoop::main().isLoopThread()) {
    RunLoop::main().runUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                             std::chrono::hours(1));
    return;
  }
  done.wait();
}

void DispatchQueue::workerLoop() {
  CurrentQueueScope scope(this);
  std::unique_lock lock(mutex_);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    // Tasks that have come due join the end of the ready list, behind work already queued, and
    // count as background work from now on.
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
      ++backgroundTasks;
      tasks_.push_back(std::move(delayed_.begin()->second));
      delayed_.erase(delayed_.begin());
    }
    if (!tasks_.empty()) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      // The task runs unlocked so that it can post to this same queue and other workers can carry
      // on.
      lock.unlock();
      task();
      // Released before it counts as done: what it captured may post more work as it goes.
      task = Task();
      --backgroundTasks;
      lock.lock();
      continue;
    }
    if (stopping_) return;
    if (delayed_.empty()) {
      condition_.wait(lock);
    } else {
      // A copy: another worker may take (and free) the first delayed task while this one waits.
      auto deadline = delayed_.begin()->first;
      condition_.wait_until(lock, deadline);
    }
  }
}

}  // namespace platform::foundation
