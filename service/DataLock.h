#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace standin {

// The lock around the endpoints' use of the data: reading endpoints share it, changing ones hold it alone.
// Turns alternate: a waiting writer goes before readers that arrive after it, so a stream of reads cannot
// keep a change waiting; and once a writer is done, the readers that waited for it go in before the next
// writer, so a queue of changes cannot keep a read waiting for more than the change under way.
class DataLock {
public:
  void lock() {
    std::unique_lock guard(mutex_);
    ++waitingWriters_;
    changed_.wait(guard, [this] { return !writing_ && readers_ == 0 && admitted_ == 0; });
    --waitingWriters_;
    writing_ = true;
  }
  void unlock() {
    {
      std::lock_guard guard(mutex_);
      writing_ = false;
      // The readers waiting now have their turn before any writer.
      admitted_ = waitingReaders_;
    }
    changed_.notify_all();
  }
  void lock_shared() {
    std::unique_lock guard(mutex_);
    ++waitingReaders_;
    changed_.wait(guard, [this] { return !writing_ && (waitingWriters_ == 0 || admitted_ > 0); });
    --waitingReaders_;
    if (admitted_ > 0) --admitted_;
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
  int waitingReaders_ = 0;
  int admitted_ = 0;  // waiting readers let in ahead of the waiting writers
  int waitingWriters_ = 0;
  bool writing_ = false;
};

}  // namespace standin
