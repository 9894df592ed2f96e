#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace platform::foundation {

// A queue of work: the main queue (the main run loop), the global concurrent
// queue (a small thread pool), or a named serial queue with a thread of its own.
class DispatchQueue {
public:
  static DispatchQueue& main();
  static DispatchQueue& global();
  // The queue whose work is running on this thread, or null.
  static DispatchQueue* current();

  // A serial queue: work runs in order, one item at a time.
  explicit DispatchQueue(std::string label);
  ~DispatchQueue();
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  const std::string& label() const { return label_; }
  bool isMain() const { return kind_ == Kind::Main; }
  bool isCurrent() const { return current() == this; }

  void async(Task task);
  // Delayed work. On the main queue it follows the run loop's clock (virtual
  // in tests); on other queues it follows the steady clock.
  void asyncAfter(Duration delay, Task task);
  // Runs `task` on the queue and waits for it. Never call on the queue itself.
  void sync(Task task);

  // Work queued or running on the queues other than the main one, across the process (delayed work counts
  // once it is due). Zero when nothing is under way off the main thread.
  static std::size_t backgroundWork();

private:
  enum class Kind { Main, Global, Serial };
  DispatchQueue(std::string label, Kind kind, int threads);
  void workerLoop();

  std::string label_;
  Kind kind_;
  std::mutex mutex_;
  std::condition_variable condition_;
  std::deque<Task> tasks_;
  std::multimap<TimePoint, Task> delayed_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace platform::foundation
