#pragma once

#include <condition_variable>
#include <mutex>

namespace standin {

// The lock around the endpoints' use of the data: reading endpoints share it,
// changing ones hold it alone. A waiting writer goes before readers that
// arrive after it, so a stream of reads cannot keep a change waiting.
class DataLock {
public:
  void lock() {
    std::unique_lock guard(mutex_);
    ++waitingWriters_;
    changed_.wait(guard, [this] { return !writing_ && readers_ == 0; });
    --waitingWriters_;
    writing_ = true;
  }
  void unlock() {
    {
      std::lock_guard guard(mutex_);
      writing_ = false;
    }
    changed_.notify_all();
  }
  void lock_shared() {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [this] { return !writing_ && waitingWriters_ == 0; });
    ++readers_;
  }
  void unlock_shared() {
    bool last;
    {
      std::lock_guard guard(mutex_);
      last = --readers_ == 0;
    }
    if (last) changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int readers_ = 0;
  int waitingWriters_ = 0;
  bool writing_ = false;
};

}  // namespace standin
